#include "engine/core/FileBytes.h"

#include <fstream>

namespace engine {

std::optional<std::vector<uint8_t>> FileBytes::Read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    // A file that grew while it was read is read to its new end.
    for (char c; in.get(c);) bytes.push_back(static_cast<uint8_t>(c));
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace engine
