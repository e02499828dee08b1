#pragma once
// An offscreen frame: the SDL software renderer drawing into a memory surface. Needs no display, no
// video driver and no window, so tests, benchmarks and headless screenshots use it.
#include "engine/render/RenderTarget.h"

struct SDL_Surface;

namespace engine {

class OffscreenTarget : public RenderTarget {
public:
    // Throws std::runtime_error when the surface or renderer cannot be made.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* Sdl() const override { return renderer_; }
    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    Image ReadPixels() const override;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_, height_;
};

}  // namespace engine
