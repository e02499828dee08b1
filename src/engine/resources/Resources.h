#pragma once
// Named resources read from the assets folder: text files ("audiolist" -> assets/audiolist.txt) and
// audio clips ("sounds/chuquan" -> assets/sounds/chuquan.wav). The folder is, in order: the folder set
// by SetAssetsDir, $CATARENA_ASSETS, an "assets" folder next to the executable (or one level up), then
// the source tree's assets folder compiled in.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

class Resources {
public:
    static std::filesystem::path AssetsDir();
    // Overrides the search (tests); an empty path restores it.
    static void SetAssetsDir(const std::filesystem::path& dir);

    // The whole text of "<name>.txt" (or of `name` when it carries its own extension); nullopt if
    // the name is unsafe (absolute, or climbs out of the folder) or the file cannot be read.
    static std::optional<std::string> LoadText(std::string_view name);
    // A clip from "<path>.wav" (or `path` with its extension); nullptr when nothing loads.
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

    // The file a resource name refers to, if the name stays inside the assets folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view name, std::string_view defaultExtension);
};

}  // namespace engine
