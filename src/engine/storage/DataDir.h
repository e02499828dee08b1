#pragma once
// Where the user's data lives: an explicit folder if given, else $XDG_DATA_HOME/catarena, else
// ~/.local/share/catarena (XDG base directory rules: a relative $XDG_DATA_HOME is ignored).
#include <filesystem>
#include <optional>

namespace engine {

class DataDir {
public:
    static constexpr const char* kFolderName = "catarena";

    // Does not create the folder; throws std::runtime_error when no home folder can be found.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitPath = std::nullopt);
    // Resolves, then creates the folder (and its parents) if missing.
    static std::filesystem::path Ensure(const std::optional<std::filesystem::path>& explicitPath = std::nullopt);
};

}  // namespace engine
