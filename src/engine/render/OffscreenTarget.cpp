#include "engine/render/OffscreenTarget.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("Offscreen frame: size must be positive");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("Offscreen frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("Offscreen renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

OffscreenTarget::~OffscreenTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Image OffscreenTarget::ReadPixels() const {
    SDL_RenderFlush(renderer_);
    std::vector<uint8_t> pixels(size_t(width_) * height_ * 4);
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels[size_t(y) * width_ * 4], src + size_t(y) * surface_->pitch, size_t(width_) * 4);
    return Image(width_, height_, std::move(pixels));
}

}  // namespace engine
