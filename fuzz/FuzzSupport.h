#pragma once
// Shared set-up of the fuzz targets: quiet logs, the built-in save pass phrase, and a scratch folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"

namespace fuzz {

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetEchoToStderr(false);
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One scratch folder per process, emptied by the caller as it needs.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "catarena-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
