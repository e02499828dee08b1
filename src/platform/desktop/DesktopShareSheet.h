#pragma once
// Sharing on the desktop: the picture is written as a PNG into the user's pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures), the text goes to the clipboard through SDL, and an Android-style
// toast says where the file went. The progress dialog is a toast too.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ShareSheet.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
public:
    std::optional<std::filesystem::path> Share(Target target, const std::string& text,
                                               const engine::Image* image) override;
    void ShowProgress(const std::string& title, const std::string& message) override;
    void HideProgress() override {}

    // $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; empty without a home folder.
    static std::filesystem::path PicturesFolder();
    // "CatArena-<yyyymmdd-hhmmss>[-n].png" that does not exist yet in `folder`.
    static std::filesystem::path NewPictureName(const std::filesystem::path& folder);
};

}  // namespace platform
