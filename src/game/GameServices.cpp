#include "game/GameServices.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/ChannelAdIds.h"
#include "game/ads/SDKManager.h"
#include "game/match/GameManager.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/GameLogo.h"
#include "game/social/LeaderboardScreen.h"
#include "game/social/NotificationHandler.h"
#include "game/social/SocialPlatformsManager.h"
#include "game/social/Utils.h"
#include "platform/Platform.h"
#include "platform/PlatformPump.h"
#include "platform/PushService.h"
#include "platform/desktop/DesktopAndroidSide.h"

namespace game {

void GameServices::Build(engine::Scene& scene) {
    platform::PlatformPump::Install(scene);

    engine::SceneObject& utilsObject = scene.CreateObject("Utils", nullptr, false);
    auto& utils = utilsObject.AddComponent<Utils>();
    utils.pages = SocialPages::Load();
    utilsObject.SetActive(true);

    engine::SceneObject& socialObject = scene.CreateObject("SocialPlatformsManager", nullptr, false);
    auto& social = socialObject.AddComponent<SocialPlatformsManager>();
    social.leaderboardScreen = &LeaderboardScreen::Create(scene);
    socialObject.SetActive(true);

    engine::SceneObject& captureObject = scene.CreateObject("CaptureScreenshot", nullptr, false);
    auto& capture = captureObject.AddComponent<CaptureScreenshot>();
    capture.iconTexture = GameLogo::Draw();
    captureObject.SetActive(true);

    // The push service's set-up registers the handler's two receivers.
    engine::SceneObject& pushObject = scene.CreateObject("NotificationHandler", nullptr, false);
    pushObject.AddComponent<NotificationHandler>();
    pushObject.SetActive(true);
    platform::Platform::Push().SetHandlers(NotificationHandler::HandleNotificationReceived,
                                           NotificationHandler::HandleNotificationOpened);

    // The ad manager and the channel SDK manager share the object the Java side sends its messages to.
    const ChannelAdIds ids = ChannelAdIds::Load();
    engine::SceneObject& adsObject = scene.CreateObject(AdsMgr::kObjectName, nullptr, false);
    auto& ads = adsObject.AddComponent<AdsMgr>();
    ads.bannerOpenId = ids.bannerOpenId;
    if (auto* desktop = platform::Platform::DesktopAndroid()) {
        // The back key quits through the desktop side, which closes the game on the second press
        // within the back key's cooldown, as the toast promises.
        ads.isUpdateToQuit = true;
        ads.isQuitByPlatform = true;
        if (GameManager::Instance) desktop->Settings().quitCooldown = GameManager::Instance->tuning.backButtonCooldown;
    }
    auto& channelAds = adsObject.AddComponent<SDKManager>();
    channelAds.ids = ids;
    adsObject.SetActive(true);
}

}  // namespace game
