#pragma once
// An offscreen frame: straight-alpha RGBA pixels in memory, drawn by the engine's own rasteriser
// (SoftRasterizer). Needs no display, no video driver and no window, so tests, benchmarks and headless
// screenshots use it.
#include "engine/render/RenderTarget.h"

#include <cstdint>
#include <vector>

namespace engine {

class OffscreenTarget : public RenderTarget {
public:
    // Throws std::runtime_error for a size that is not positive. `threads` 0: the rasteriser decides.
    OffscreenTarget(int width, int height, int threads = 0);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    std::unique_ptr<RasterBackend> CreateBackend() override;
    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    Image ReadPixels() const override;
    // The drawn pixels handed over without a copy; the target is spent (draw nothing more into it).
    Image TakePixels();

private:
    std::vector<uint8_t> pixels_;
    int width_, height_, threads_;
};

}  // namespace engine
