#pragma once
// PNG encode and decode of Image (SDL2_image). Bad data gives an ImageError with the reason.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/ImageError.h"

namespace engine {

class Png {
public:
    static std::vector<uint8_t> Encode(const Image& image);
    static Image Decode(std::span<const uint8_t> bytes);
    // Writes through a temporary file and a rename, so a failed write never leaves half a file.
    static void Save(const Image& image, const std::filesystem::path& path);
    static Image Load(const std::filesystem::path& path);
};

}  // namespace engine
