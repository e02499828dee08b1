/*
 * Pixels live in one byte vector whose size is kept at width * height * 4, which the index
 * arithmetic in At and Set relies on. Each constructor other than the move takes a fresh id from
 * NextId, while changes to an existing image raise its revision.
 */
#include "engine/image/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace engine {
namespace {
// Clamps first so the result fits a byte, then rounds to nearest: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Rgba8 Rgba8::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Rgba8::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

uint64_t Image::NextId() {
    // Atomic, so images made on different threads still get different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Image::Image() : id_(NextId()) {}

Image::Image(int width, int height, Rgba8 fill) : width_(std::max(0, width)), height_(std::max(0, height)), id_(NextId()) {
    pixels_.resize(size_t(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), id_(NextId()) {
    if (pixels_.size() != size_t(width_) * height_ * 4)
        throw std::invalid_argument("Image: pixel data does not match " + std::to_string(width_) + "x" +
                                    std::to_string(height_));
}

// A copy is a picture of its own and gets a new id, with its revision starting at 0.
Image::Image(const Image& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_), id_(NextId()) {}

Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    // The id stays and the revision rises: the same image now has other content. Self-assignment
    // returns earlier and leaves it alone.
    ++revision_;
    return *this;
}

std::vector<uint8_t>& Image::MutablePixels() {
    // The change is counted when the reference is handed out, not when bytes are written, so call
    // this again for later writes instead of keeping the reference.
    ++revision_;
    return pixels_;
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Widened to size_t before multiplying so large images don't overflow int. At width 10, pixel
    // (3, 2) starts at byte (20 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++revision_;
}

Image Image::FlippedVertically() const {
    std::vector<uint8_t> out(pixels_.size());
    size_t row = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out[size_t(height_ - 1 - y) * row], &pixels_[size_t(y) * row], row);
    return Image(width_, height_, std::move(out));
}

int Image::DistinctColors(int limit) const {
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        // Packs the four channels into one integer, so colours that differ only in alpha count as
        // different.
        uint32_t v = uint32_t(pixels_[i]) | uint32_t(pixels_[i + 1]) << 8 | uint32_t(pixels_[i + 2]) << 16 |
                     uint32_t(pixels_[i + 3]) << 24;
        seen.insert(v);
        if (int(seen.size()) >= limit) break;
    }
    return int(seen.size());
}

}  // namespace engine
