#pragma once
// A picture in memory: width x height pixels of straight-alpha RGBA, 8 bits per channel, rows from the
// top. Used for frame captures, screenshots, decoded PNG files and images drawn by Canvas2D.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c);
    Color ToColor() const;
};

class Image {
public:
    Image();
    // Filled with `fill` (transparent black by default). Negative sizes count as 0.
    Image(int width, int height, Rgba8 fill = {});
    // Takes width*height*4 bytes of RGBA; throws std::invalid_argument when the size does not match.
    Image(int width, int height, std::vector<uint8_t> rgba);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Row-major bytes, 4 per pixel, row 0 at the top.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Writable bytes; marks the image changed so drawn copies are refreshed.
    std::vector<uint8_t>& MutablePixels();

    // (x, y) from the top-left corner; out-of-range reads give transparent black, writes are ignored.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 pixel);

    // The same picture upside down (for code that counts rows from the bottom).
    Image FlippedVertically() const;
    // How many different colours the image holds, counting at most `limit`.
    int DistinctColors(int limit = 1 << 30) const;

    // Identity and revision let drawing code cache an uploaded copy of the image.
    uint64_t Id() const { return id_; }
    uint64_t Revision() const { return revision_; }

private:
    static uint64_t NextId();
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t revision_ = 0;
};

}  // namespace engine
