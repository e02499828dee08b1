#pragma once
// The service calls of the menu flows that the shared flow seams do not carry: popup and ad-count
// analytics, the leaderboard screen, the share and progress dialogs and the screenshot with the logo.
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace engine {
class Image;
}

namespace game {

class MenuServices {
public:
    static void LogUI_PopupEvent(const std::string& screen, const std::string& extra);
    static void LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& adStatus,
                                  int adCount);
    static void SetRewardedUserProperty(int count);
    static void ShowLeaderboard();
    static void ShowProgressDialog(const std::string& title, const std::string& message);
    static void HideProgressDialog();
    static void ShareOnFacebook(const std::string& text, const engine::Image* image);
    static void ShareOnTwitter(const std::string& text, const engine::Image* image);
    static void ShareSheet(const std::string& title, const std::string& text);
    // Takes a screenshot and stamps the logo on it (a timed sequence of the caller). Where nothing is
    // drawn (headless runs) `out` gets a plain picture of the screen's shape, so the steps go on.
    static engine::Task CaptureWithLogo(std::shared_ptr<const engine::Image>& out);
};

}  // namespace game
