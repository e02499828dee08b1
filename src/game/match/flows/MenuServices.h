#pragma once
// The service calls of the menu flows that the shared flow seams do not carry: popup and
// ad-count analytics, the leaderboard screen, the native share and progress dialogs and the screen
// capture. Until those services are part of the scene the calls go to the log file; a capture without a
// renderer (headless) hands back a plain picture of the design size at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class MenuServices {
public:
    using Capture = std::function<void(std::shared_ptr<const engine::Image>)>;

    static void LogUI_PopupEvent(const std::string& screen, const std::string& extra);
    static void LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& adStatus,
                                  int adCount);
    static void SetRewardedUserProperty(int count);
    static void ShowLeaderboard();
    // Native dialogs.
    static void ShowProgressDialog(const std::string& title, const std::string& message);
    static void HideProgressDialog();
    static void ShareOnFacebook(const std::string& text, bool withImage);
    static void ShareOnTwitter(const std::string& text, bool withImage);
    static void ShareSheet(const std::string& title, const std::string& text);
    // Takes the next drawn frame.
    static void TakeScreenshot(Capture done);

    // What was shared and shown so far (tests).
    static inline std::vector<std::string> shared;
    static inline int leaderboardShows = 0;
    static void Reset();
};

}  // namespace game
