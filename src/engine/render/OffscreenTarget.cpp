/*
 * Owns a zeroed, so fully transparent, RGBA buffer that a software rasteriser draws into and that
 * is read out by copy or by move.
 */
#include "engine/render/OffscreenTarget.h"

#include <stdexcept>

#include "engine/render/SoftRasterizer.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height, int threads) : width_(width), height_(height), threads_(threads) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("Offscreen frame: size out of range");
    pixels_.assign(size_t(width) * height * 4, 0);
}

OffscreenTarget::~OffscreenTarget() = default;

std::unique_ptr<RasterBackend> OffscreenTarget::CreateBackend() {
    // The backend gets a raw pointer into pixels_, so it must not draw after TakePixels or outlive
    // this target.
    return std::make_unique<SoftRasterizer>(pixels_.data(), width_, height_, width_ * 4, threads_);
}

Image OffscreenTarget::ReadPixels() const { return Image(width_, height_, pixels_); }

Image OffscreenTarget::TakePixels() { return Image(width_, height_, std::move(pixels_)); }

}  // namespace engine
