/*
 * Forwards menu calls to analytics, the player service, the platform's share dialogs and the
 * screenshot component. CaptureWithLogo is the one with steps of its own: a coroutine that waits
 * on the component's isDone flag and hands a picture back through its argument.
 */
#include "game/match/flows/MenuServices.h"

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/render/Screen.h"
#include "game/analytics/AnalyticManager.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/SocialPlatformsManager.h"
#include "platform/Platform.h"
#include "platform/ShareSheet.h"

namespace game {

void MenuServices::LogUI_PopupEvent(const std::string& screen, const std::string& extra) {
    AnalyticManager::LogUI_PopupEvent(screen, extra);
}

void MenuServices::LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& adStatus,
                                     int adCount) {
    AnalyticManager::LogUI_ButtonEvent(screen, button, adStatus, adCount);
}

void MenuServices::SetRewardedUserProperty(int count) { AnalyticManager::SetRewardedUserProperty(count); }

void MenuServices::ShowLeaderboard() {
    if (SocialPlatformsManager::instance)
        SocialPlatformsManager::instance->ShowLeaderboard();
    else
        engine::Log::Debug("no player service for the leaderboard");
}

void MenuServices::ShowProgressDialog(const std::string& title, const std::string& message) {
    platform::Platform::Share().ShowProgress(title, message);
}

void MenuServices::HideProgressDialog() { platform::Platform::Share().HideProgress(); }

void MenuServices::ShareOnFacebook(const std::string& text, const engine::Image* image) {
    platform::Platform::Share().Share(platform::ShareSheet::Target::Facebook, text, image);
}

void MenuServices::ShareOnTwitter(const std::string& text, const engine::Image* image) {
    platform::Platform::Share().Share(platform::ShareSheet::Target::Twitter, text, image);
}

void MenuServices::ShareSheet(const std::string& title, const std::string& text) {
    // The title goes no further than the log; the system sheet gets the text and no picture.
    engine::Log::Debug("share sheet: " + title);
    platform::Platform::Share().Share(platform::ShareSheet::Target::System, text, nullptr);
}

// `out` is a reference held across the waits, so the caller must keep the pointer alive until the
// task ends. It is cleared first, so an older picture cannot pass for the new one.
engine::Task MenuServices::CaptureWithLogo(std::shared_ptr<const engine::Image>& out) {
    out.reset();
    if (CaptureScreenshot* capture = CaptureScreenshot::instance) {
        co_await engine::WaitUntil{[capture] { return capture->isDone; }};  // the logo is ready
        capture->TakeScreenshot();
        co_await engine::WaitUntil{[capture] { return capture->isDone; }};
        capture->CreateScreenshotwithLogo();
        if (std::shared_ptr<const engine::Image> shot = capture->SharedScreenshotWithLogo(); shot && !shot->Empty())
            out = std::move(shot);
    }
    // Reached with no capture component or with an empty shot. A design size of 1080 by 1920 gives
    // a 270 by 480 picture in one opaque colour, so `out` is non-null whenever the task runs to
    // its end.
    if (!out)
        out = std::make_shared<const engine::Image>(engine::Screen::DesignWidth() / 4,
                                                    engine::Screen::DesignHeight() / 4, engine::Rgba8{40, 64, 96, 255});
}

}  // namespace game
