/*
 * Joins ARENA_ENGINE_VERSION with the version of the SDL library loaded at run time, not of its
 * headers.
 */
#include "engine/app/EngineVersion.h"

#include <SDL2/SDL.h>

namespace engine {

std::string EngineVersion::Text() {
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    return std::string(ARENA_ENGINE_VERSION) + " (SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) +
           "." + std::to_string(sdl.patch) + ")";
}

}  // namespace engine
