#include "game/match/flows/MenuServices.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace game {

namespace {
void Note(const std::string& line) { engine::Log::Debug(line); }
}  // namespace

void MenuServices::LogUI_PopupEvent(const std::string& screen, const std::string& extra) {
    Note("popup " + screen + ":" + extra);
}

void MenuServices::LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& adStatus,
                                     int adCount) {
    Note("ui " + screen + ":" + button + ":" + adStatus + " " + std::to_string(adCount));
}

void MenuServices::SetRewardedUserProperty(int count) { Note("rewarded " + std::to_string(count)); }

void MenuServices::ShowLeaderboard() {
    ++leaderboardShows;
    Note("leaderboard shown");
}

void MenuServices::ShowProgressDialog(const std::string& title, const std::string& message) {
    Note("progress dialog " + title + ": " + message);
}

void MenuServices::HideProgressDialog() { Note("progress dialog hidden"); }

void MenuServices::ShareOnFacebook(const std::string& text, bool withImage) {
    shared.push_back("facebook:" + text);
    Note("share facebook" + std::string(withImage ? " with image: " : ": ") + text);
}

void MenuServices::ShareOnTwitter(const std::string& text, bool withImage) {
    shared.push_back("twitter:" + text);
    Note("share twitter" + std::string(withImage ? " with image: " : ": ") + text);
}

void MenuServices::ShareSheet(const std::string& title, const std::string& text) {
    shared.push_back("sheet:" + text);
    Note("share sheet " + title + ": " + text);
}

void MenuServices::TakeScreenshot(Capture done) {
    engine::Application* app = engine::Application::Current();
    engine::Renderer* renderer = app && !app->Headless() ? app->GetRenderer() : nullptr;
    if (renderer) {
        renderer->RequestCapture([done](const engine::Image& frame) {
            done(std::make_shared<const engine::Image>(frame));
        });
        return;
    }
    // No frames are drawn: a quiet stand-in picture keeps the screenshot steps going.
    done(std::make_shared<const engine::Image>(engine::Screen::DesignWidth() / 4, engine::Screen::DesignHeight() / 4,
                                               engine::Rgba8{40, 64, 96, 255}));
}

void MenuServices::Reset() {
    shared.clear();
    leaderboardShows = 0;
}

}  // namespace game
