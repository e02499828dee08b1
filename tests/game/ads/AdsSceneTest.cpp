/*
 * Builds the whole match scene on top of the ad fixture and follows ads from end to end: requests
 * enter through AdsMgr, the desktop Java side holds what is showing, DesktopAdLayer draws it, and
 * button or key presses travel back to the callbacks. Requests and presses take effect over later
 * frames, so the tests tick before they look at a result. SetUp has to build the scene before a
 * test body can use AdsMgr::ins.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/MatchScene.h"
#include "game/ads/AdsFixture.h"
#include "game/skins/SkinCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopAdLayer.h"

using game::AdsMgr;

class AdsSceneTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        scene_ = std::make_unique<engine::Scene>();  // the scene assembly installs the pump after the input
        game::MatchScene::Build(Scene(), game::MatchPrefabs::Placeholders(), game::MatchTuning::Load(),
                                game::SkinCatalog::Load());
        Tick();
    }
    // One full press takes two ticks: the key goes down for the first and up for the second.
    // Without the release Escape would still be down at the next call.
    void PressBack() {
        engine::Input::QueueKey(engine::Key::Escape, true);
        Tick();
        engine::Input::QueueKey(engine::Key::Escape, false);
        Tick();
    }
};

TEST_F(AdsSceneTest, TheSceneHasBothAdManagersOnTheObjectTheJavaSideAddresses) {
    ASSERT_NE(AdsMgr::ins, nullptr);
    ASSERT_NE(game::SDKManager::instance, nullptr);
    EXPECT_EQ(&AdsMgr::ins->Object(), &game::SDKManager::instance->Object());
    EXPECT_EQ(Scene().Find("SDKManager"), &AdsMgr::ins->Object());
    EXPECT_TRUE(AdsMgr::ins->isUpdateToQuit);
    RunSeconds(3.2f);
    EXPECT_TRUE(side_->State().bannerParam);
    EXPECT_TRUE(side_->State().floatIconParam);
    auto* layerObject = Scene().Find("DesktopAdLayer");
    ASSERT_NE(layerObject, nullptr);
    EXPECT_TRUE(layerObject->FindChild("Banner")->ActiveSelf());
    EXPECT_TRUE(layerObject->FindChild("FloatIcon")->ActiveSelf());
}

// One quit counter is read across three presses: the first leaves it at 0, the second half a
// second later raises it to 1, and the third, after five idle seconds, leaves it at 1.
TEST_F(AdsSceneTest, TheBackKeyShowsTheToastAndASecondPressWithinTheCooldownQuits) {
    engine::LogCapture log;
    PressBack();
    EXPECT_TRUE(log.Contains("再按一次返回键退出游戏"));
    EXPECT_EQ(quits_, 0);
    RunSeconds(0.5f);
    PressBack();
    EXPECT_EQ(quits_, 1);

    RunSeconds(5);
    PressBack();
    EXPECT_EQ(quits_, 1);  // a lone press after the cooldown only warns again
}

TEST_F(AdsSceneTest, TheCloseButtonsOfTheDrawnAdsReportToTheJavaSide) {
    int closed = 0, rewarded = 0;
    AdsMgr::ins->RequestNativeInterstitialAd([&] { ++closed; });
    Tick();
    auto* layer = Scene().Find("DesktopAdLayer");
    ASSERT_NE(layer, nullptr);
    auto* close = layer->FindDescendant("Interstitial")->FindDescendant("Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->ActiveInHierarchy());
    close->GetComponent<engine::ui::Button>()->Press();
    Tick(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(layer->FindChild("Interstitial")->ActiveSelf());

    AdsMgr::ins->RequestRewardVideoAd([&] { ++rewarded; });
    Tick();
    engine::SceneObject* video = layer->FindChild("RewardVideo");
    ASSERT_TRUE(video->ActiveSelf());
    EXPECT_EQ(video->FindDescendant("Countdown")->GetComponent<engine::ui::Text>()->text, "5 秒");
    video->FindChild("Close")->GetComponent<engine::ui::Button>()->Press();
    // Six seconds outlast the countdown that started at 5, so a reward still pending after the
    // early close would show up here.
    RunSeconds(6);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(video->ActiveSelf());
}

TEST_F(AdsSceneTest, TheBackKeyClosesAFullScreenAdInsteadOfReachingTheGame) {
    int rewarded = 0, closed = 0;
    AdsMgr::ins->RequestRewardVideoAd([&] { ++rewarded; });
    Tick();
    // The capture starts once the video is up and spans both ads, so a quit warning from either
    // back press would be found.
    engine::LogCapture log;
    PressBack();
    EXPECT_FALSE(side_->State().video);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(quits_, 0);
    EXPECT_FALSE(log.Contains("再按一次返回键退出游戏"));

    AdsMgr::ins->RequestNativeInterstitialAd([&] { ++closed; });
    Tick();
    PressBack();
    EXPECT_FALSE(side_->State().interstitialParam);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(log.Contains("再按一次返回键退出游戏"));
}
