#pragma once
// Where frames are drawn: a window or an offscreen image. Gives the SDL renderer to draw with, its size
// in pixels, presenting, and reading the drawn pixels back.
#include "engine/image/Image.h"

struct SDL_Renderer;

namespace engine {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* Sdl() const = 0;
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual float PixelDensity() const { return 1.0f; }
    // Shows the drawn frame (windows); nothing for offscreen images.
    virtual void Present() {}
    // The pixels drawn since the last Present (call before Present).
    virtual Image ReadPixels() const = 0;
};

}  // namespace engine
