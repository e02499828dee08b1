/*
 * Shares in two independent steps: the text goes to the clipboard first, then the picture is
 * saved, so a clipboard failure is logged and the picture is still tried. Share takes the folder
 * from PicturesFolder, creates it, and asks NewPictureName for a free name in it. A path comes
 * back only for a saved picture; nullopt covers both a share without a picture and a failed save,
 * which differ in their toast. No state is kept between calls.
 */
#include "platform/desktop/DesktopShareSheet.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/JavaBridge.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// System leaves the switch for the shared last return, which also covers a value outside the enum.
const char* TargetName(ShareSheet::Target target) {
    switch (target) {
        case ShareSheet::Target::Facebook: return "Facebook";
        case ShareSheet::Target::Twitter: return "Twitter";
        case ShareSheet::Target::System: break;
    }
    return "system share sheet";
}

}  // namespace

std::filesystem::path DesktopShareSheet::PicturesFolder() {
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character. A relative path is passed over because it would depend on the working directory.
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir && std::filesystem::path(dir).is_absolute())
        return dir;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures";
    return {};
}

// The stamp is local time to the second. Further pictures within one second get a suffix counted
// from 2, so the third ends in "-3.png".
std::filesystem::path DesktopShareSheet::NewPictureName(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / (std::string("CatArena-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (std::string("CatArena-") + stamp + "-" + std::to_string(n) + ".png");
    return path;
}

std::optional<std::filesystem::path> DesktopShareSheet::Share(Target target, const std::string& text,
                                                              const engine::Image* image) {
    engine::Log::Debug(std::string("share to ") + TargetName(target) + ": " + text);
    // SDL's clipboard belongs to its video subsystem, so a run without video skips this step.
    // SDL_SetClipboardText returns 0 on success.
    if (!text.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0)
        engine::Log::Error(std::string("the share text cannot go to the clipboard: ") + SDL_GetError());
    if (!image || image->Empty()) {
        Platform::Bridge().ShowToast("分享文字已复制");
        return std::nullopt;
    }
    const std::filesystem::path folder = PicturesFolder();
    try {
        // Thrown here so that a missing folder takes the same way out as a failed directory or
        // file: one log line, one toast and nullopt.
        if (folder.empty()) throw std::runtime_error("no pictures folder");
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = NewPictureName(folder);
        engine::Png::Save(*image, path);
        Platform::Bridge().ShowToast("截图已保存到 " + path.string());
        return path;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the shared picture cannot be saved: ") + e.what());
        Platform::Bridge().ShowToast("截图保存失败");
        return std::nullopt;
    }
}

void DesktopShareSheet::ShowProgress(const std::string& title, const std::string& message) {
    Platform::Bridge().ShowToast(message.empty() ? title : title + " " + message);
}

}  // namespace platform
