#pragma once
// Where frames are drawn: a window or an offscreen image. Gives the backend Canvas2D draws with, the
// size in pixels, presenting, and reading the drawn pixels back.
#include <memory>

#include "engine/image/Image.h"

namespace engine {

class RasterBackend;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // A new backend drawing into this target (valid while the target lives).
    virtual std::unique_ptr<RasterBackend> CreateBackend() = 0;
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual float PixelDensity() const { return 1.0f; }
    // Shows the drawn frame (windows); nothing for offscreen images.
    virtual void Present() {}
    // The pixels drawn since the last Present (call before Present).
    virtual Image ReadPixels() const = 0;
};

}  // namespace engine
