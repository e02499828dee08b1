/*
 * Passes drawing on to a borrowed SDL renderer, with SDL textures handed out as the opaque Texture
 * handles. Draw calls go straight through in the order given. Clears and opaque fills switch the
 * renderer's draw blend mode off and leave it at blend afterwards.
 */
#include "engine/render/SdlRasterBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

namespace engine {
namespace {
// Rounds to nearest after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
Uint8 Byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SdlRasterBackend::SdlRasterBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // The name is read only when the query succeeded; after a failure the renderer counts as not
    // software.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

RasterBackend::Texture SdlRasterBackend::CreateTexture(int width, int height, const uint8_t* rgba, int pitch) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // With null pixels the contents stay undefined until UpdateTexture.
    if (rgba) SDL_UpdateTexture(t, nullptr, rgba, pitch);
    return t;
}

void SdlRasterBackend::UpdateTexture(Texture texture, const uint8_t* rgba, int pitch) {
    SDL_UpdateTexture(static_cast<SDL_Texture*>(texture), nullptr, rgba, pitch);
}

void SdlRasterBackend::DestroyTexture(Texture texture) { SDL_DestroyTexture(static_cast<SDL_Texture*>(texture)); }

void SdlRasterBackend::DrawTriangles(Texture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount) {
    SDL_RenderGeometry(renderer_, static_cast<SDL_Texture*>(texture), vertices, vertexCount, indices, indexCount);
}

void SdlRasterBackend::SetClip(const ClipRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRasterBackend::Clear(Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRasterBackend::FillOpaqueRect(int x, int y, int w, int h, Color c) {
    // Blending is off so that c replaces the pixels, alpha included. The mode is then set to
    // blend, whatever it was before.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
