#pragma once
// A whole file read into memory at once: its size first, then one read into a buffer of that size, so a
// large file (a font of several megabytes) costs one copy and no regrowth.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class FileBytes {
public:
    // The file's bytes, or nothing when it is missing, not a regular file or cannot be read to its end.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path);
};

}  // namespace engine
