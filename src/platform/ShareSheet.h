#pragma once
// The native share and dialog plug-in: share a text (and a picture) to a social network or the system
// share sheet, and a progress dialog.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Image;
}

namespace platform {

class ShareSheet {
public:
    enum class Target { System, Facebook, Twitter };

    virtual ~ShareSheet() = default;
    // Shares text with an optional picture; returns where the picture went when it was kept as a file.
    virtual std::optional<std::filesystem::path> Share(Target target, const std::string& text,
                                                       const engine::Image* image) = 0;
    virtual void ShowProgress(const std::string& title, const std::string& message) = 0;
    virtual void HideProgress() = 0;
};

}  // namespace platform
