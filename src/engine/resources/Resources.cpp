/*
 * Turns resource names into paths below one assets folder and loads text and audio from them. Both
 * loaders go through Resolve, which rejects unsuitable names and adds a default extension, then
 * check that the result is a regular file before opening it. AssetsDir searches again on each
 * call, so a changed override applies to the next load.
 */
#include "engine/resources/Resources.h"


#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
std::filesystem::path g_override;

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // On failure the path is empty, and the candidates in AssetsDir become a plain "assets"
    // relative to the working directory.
    return ec ? std::filesystem::path{} : exe.parent_path();
}

bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}
}  // namespace

std::filesystem::path Resources::AssetsDir() {
    // The override is returned without checking that it exists, unlike the environment variable
    // and the folders by the executable.
    if (!g_override.empty()) return g_override;
    if (const char* env = std::getenv("CATARENA_ASSETS"); env && *env && IsDir(env)) return env;
    std::filesystem::path exeDir = ExecutableDir();
    for (auto candidate : {exeDir / "assets", exeDir.parent_path() / "assets"})
        if (IsDir(candidate)) return candidate;
#ifdef ARENA_SOURCE_ASSETS
    return ARENA_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

void Resources::SetAssetsDir(const std::filesystem::path& dir) { g_override = dir; }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name, std::string_view defaultExtension) {
    // A NUL would end the name early once it reaches the system as a C string.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    std::filesystem::path relative{std::string(name)};
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    // Whatever follows the last dot counts as an extension, so "song.v2" is left as it is and gets
    // no ".wav".
    if (!relative.has_extension()) relative += std::string(defaultExtension);
    return AssetsDir() / relative;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Resolve(name, ".txt");
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return text.str();
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    auto file = Resolve(path, ".wav");
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return nullptr;  // a folder reads as an error
    // The clip is named after the file without folder or extension: "sounds/chuquan" becomes
    // "chuquan".
    std::filesystem::path stem{std::string(path)};
    return AudioClip::LoadWav(*file, stem.stem().string());
}

}  // namespace engine
