// Shows one of the services the way a player sees it, in the real match scene: a rewarded video, an
// interstitial, the banner with a patch ad, the no-ad toast, the leaderboard screen, or a shared
// screenshot with the logo. The frame at the end is written as PNG; "share" also writes the shared
// picture into the pictures folder. Headless unless asked otherwise.
//   serviceshot --show video --screenshot video.png [--at 4] [--after 2] [--seed 3] [--data-dir DIR]
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdsMgr.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/SocialPlatformsManager.h"
#include "platform/Platform.h"
#include "platform/ShareSheet.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "shot/HeadlessShot.h"

namespace {

// Asks for the service view once, at `at` seconds of game time; "share" then waits for the capture.
class ServiceTrigger : public engine::Component {
public:
    std::string show;
    float at = 4;

    void OnUpdate() override {
        if (shared_ || engine::Time::Now() < at) return;
        if (!asked_) {
            asked_ = true;
            Ask();
            return;
        }
        auto* capture = game::CaptureScreenshot::instance;
        if (show == "share" && capture && capture->isDone && capture->ScreenshotTexture()) {
            capture->CreateScreenshotwithLogo();
            platform::Platform::Share().Share(platform::ShareSheet::Target::System, "来《喵喵大乱斗》和我一决高下！",
                                              capture->ScreenshotWithLogoTexture());
            shared_ = true;
        }
    }

private:
    void Ask() {
        game::AdsMgr* ads = game::AdsMgr::ins;
        auto* side = platform::Platform::DesktopAndroid();
        if (show == "video" && ads) {
            if (side) side->Settings().videoMode = platform::DesktopAndroidSide::VideoMode::Watch;
            ads->RequestRewardVideoAd([] { engine::Log::Debug("serviceshot: rewarded"); });
        } else if (show == "interstitial" && ads) {
            ads->RequestNativeInterstitialAd({});
        } else if (show == "patch" && ads) {
            ads->OnUpdateBannerPaused(true, ads->m_BannerAdParam);
            ads->RequestWaterFallPatchAd(game::AdsMgr::m_PatchAdParam1, [] {});
        } else if (show == "noad" && ads) {
            if (side) side->Settings().fill = platform::DesktopAndroidSide::Fill::Never;
            ads->RequestRewardVideoAd({});
        } else if (show == "leaderboard" && game::SocialPlatformsManager::instance) {
            game::SocialPlatformsManager::instance->ShowLeaderboard();
        } else if (show == "share" && game::CaptureScreenshot::instance) {
            game::CaptureScreenshot::instance->TakeScreenshot();
            return;
        }
        shared_ = true;
    }

    bool asked_ = false;
    bool shared_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    HeadlessShot shot("serviceshot", "Screenshot of one service as a player sees it");
    std::string show = "video";
    float at = 4, after = 1.5f;
    shot.cli.add_option("--show", show, "video, interstitial, patch, noad, leaderboard or share")
        ->check(CLI::IsMember({"video", "interstitial", "patch", "noad", "leaderboard", "share"}));
    shot.cli.add_option("--at", at, "Game time at which the service is asked")->check(CLI::NonNegativeNumber);
    shot.cli.add_option("--after", after, "Seconds after asking that the run ends (and is captured)")
        ->check(CLI::NonNegativeNumber);
    shot.cli.add_flag("--autoplay", shot.match.autoplay, "Play an autopiloted match underneath");
    if (auto exit = shot.Parse(argc, argv)) return *exit;
    shot.desktopServices = true;
    return shot.Run(at + after, {}, {"ServiceTrigger", [&](engine::SceneObject& trigger) {
                                         auto& t = trigger.AddComponent<ServiceTrigger>();
                                         t.show = show;
                                         t.at = at;
                                     }});
}
