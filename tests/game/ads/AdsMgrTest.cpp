#include <gtest/gtest.h>

#include "game/ads/AdsFixture.h"
#include "game/ads/CallBackJson.h"

using game::AdsMgr;
using game::AdsType;

class AdsMgrTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        ads_ = &AddAdsMgr();
        Tick();  // the first frame ends editor mode
    }
    AdsMgr* ads_ = nullptr;
};

TEST_F(AdsMgrTest, TheManagerNamesItsObjectForTheJavaSideAndAsksTheChannel) {
    EXPECT_EQ(AdsMgr::ins, ads_);
    // The fixture creates this object as "Ads". The manager has to rename it, because the messages
    // of the Java side are addressed to "SDKManager".
    EXPECT_EQ(ads_->Object().Name(), "SDKManager");
    EXPECT_FALSE(ads_->isEditor);
    EXPECT_EQ(ads_->channel, "desktop");
    EXPECT_EQ(CallCount("getChannel()"), 1);
}

TEST_F(AdsMgrTest, AnInterstitialCloseRunsItsCallbackOnceInALaterFrame) {
    int closed = 0;
    ads_->RequestNativeInterstitialAd([&] { ++closed; });
    EXPECT_EQ(CallCount("showWaterFallInterstitialAd(16)"), 1);
    ASSERT_TRUE(side_->State().interstitialParam);
    side_->CloseInterstitial();
    EXPECT_EQ(closed, 0);  // never inside the call
    Tick();
    EXPECT_EQ(closed, 1);
    // The first close has used up the callback of placement 16, so a repeated message finds
    // nothing to run.
    Deliver("onAdClose", R"({"type":"interstitial","param":"16","msg":""})");
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsMgrTest, AWatchedVideoRewardsOnEveryCompletionUntilTheNextRequestReplacesIt) {
    int first = 0, second = 0;
    ads_->RequestRewardVideoAd([&] { ++first; });
    ASSERT_TRUE(side_->State().video);
    // 4.5 s leave the 5 s countdown unfinished; the further second takes it to 5.5 s.
    RunSeconds(4.5f);
    EXPECT_EQ(first, 0);
    RunSeconds(1);  // the 5 s countdown ran out
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(side_->State().video->watched);
    side_->CloseVideo();
    Tick();
    EXPECT_FALSE(side_->State().video);
    // Unlike an interstitial's callback, a reward callback stays registered after it has run, so a
    // second completion for 101 rewards again.
    Deliver("onAdComplete", R"({"type":"reward","param":"101","msg":"again"})");
    EXPECT_EQ(first, 2);
    ads_->RequestRewardVideoAd([&] { ++second; });
    // Both requests use placement 101, so the second callback has taken the place of the first and
    // runs alone.
    Deliver("onAdComplete", R"({"type":"reward","param":"101","msg":""})");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsMgrTest, ClosingAVideoBeforeTheEndGivesNoReward) {
    int rewarded = 0;
    ads_->RequestRewardVideoAd([&] { ++rewarded; });
    RunSeconds(2);
    side_->CloseVideo();
    // 2 s and 6 s together pass the 5 s countdown, which shows that it does not run on after the
    // video was closed.
    RunSeconds(6);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(side_->State().video);
}

TEST_F(AdsMgrTest, HeadlessVideosCompleteOrCloseAtOnceThroughTheSameEvents) {
    int rewarded = 0;
    side_->Settings().videoMode = Side::VideoMode::Complete;
    ads_->RequestRewardVideoAd([&] { ++rewarded; });
    // Even a video that completes at once answers through a message, so nothing may run inside the
    // request.
    EXPECT_EQ(rewarded, 0);
    Tick();
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(side_->State().video);
    side_->Settings().videoMode = Side::VideoMode::Close;
    ads_->RequestRewardVideoAd([&] { ++rewarded; });
    // A second frame gives a late reward the chance to show up before the count is checked.
    Tick(2);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsMgrTest, AFailedRewardedVideoShowsTheNoAdToastAndGrantsNothing) {
    side_->Settings().fill = Side::Fill::Never;
    int rewarded = 0, closed = 0;
    ads_->RequestRewardVideoAd([&] { ++rewarded; });
    Tick();
    ASSERT_TRUE(side_->State().toast);
    EXPECT_EQ(side_->State().toast->text, "暂无广告资源");
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(ads_->onAdCompleteDic.count(101));  // stays until the next request replaces it

    side_->Settings().fill = Side::Fill::Always;
    // The old toast has to be gone first, or the last check could not tell it from a new one
    // caused by the failed interstitial.
    RunSeconds(3);  // the toast goes away
    ASSERT_FALSE(side_->State().toast);
    Deliver("onAdFailed", R"({"type":"interstitial","param":"16","msg":""})");
    ads_->RequestNativeInterstitialAd([&] { ++closed; });
    Tick();
    EXPECT_FALSE(side_->State().toast);
}

TEST_F(AdsMgrTest, ASeededFillRateRepeatsWithTheSeed) {
    side_->Settings().fill = Side::Fill::Rate;
    side_->Settings().fillRate = 0.5f;
    // Each run seeds the generator with 99 again and notes for 16 requests whether an ad came, as
    // a text such as "0110...". The same seed must give the same text.
    auto run = [&] {
        engine::Random::Seed(99);
        std::string filled;
        for (int i = 0; i < 16; ++i) {
            ads_->RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam1);
            filled += side_->State().patches.count(AdsMgr::m_PatchAdParam1) ? '1' : '0';
            // Closed in each round, so that the next count shows the answer to its own request and
            // not a patch that is still open.
            ads_->ClosePatchAd(AdsMgr::m_PatchAdParam1);
        }
        return filled;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // Both outcomes have to occur; a side that fills every request, or none, would repeat itself
    // as well.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(AdsMgrTest, MalformedMessagesAreLoggedAndDroppedWithoutRunningOrSpendingACallback) {
    int closed = 0, rewarded = 0;
    ads_->RequestNativeInterstitialAd([&] { ++closed; });
    ads_->RequestRewardVideoAd([&] { ++rewarded; });
    engine::LogCapture log;
    // The list goes from broken JSON over a missing or null param to texts that are nearly
    // numbers: "16 " has a trailing space, and 99999999999 does not fit a 32-bit int.
    for (const char* bad : {"not json", "[16]", R"({"type":"x"})", R"({"param":null})", R"({"param":"abc"})",
                            R"({"param":"16 "})", R"({"param":"1.5"})", R"({"param":"99999999999"})", ""}) {
        SCOPED_TRACE(bad);
        Deliver("onAdClose", bad);
        Deliver("onAdComplete", bad);
        Deliver("onAdFailed", bad);
    }
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(log.Contains("onAdClose message dropped"));
    EXPECT_FALSE(side_->State().toast);
    // A proper message still finds its callback, so the bad ones before it have not used it up. It
    // also shows that param is enough without type and msg.
    Deliver("onAdClose", R"({"param":"16"})");
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsMgrTest, APatchAdWithoutACallbackClosesQuietlyAndTheGameCanRemoveIt) {
    int closed = 0;
    ads_->RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam2);
    ads_->RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam1, [&] { ++closed; });
    EXPECT_EQ(side_->State().patches.size(), 2u);
    // The player closes the patch that was requested without a callback; its close message must
    // pass without effect.
    side_->ClosePatch(AdsMgr::m_PatchAdParam2);
    Tick();
    ads_->ClosePatchAd(AdsMgr::m_PatchAdParam1);
    EXPECT_TRUE(side_->State().patches.empty());
    EXPECT_EQ(CallCount("closeWaterFallPatchAd(10001)"), 1);
    EXPECT_EQ(closed, 0);  // removed by the game, not closed by the player
}

TEST_F(AdsMgrTest, TheBannerIsStoppedAfterThreeSecondsAndThenFollowsThePauseSwitch) {
    const std::string banner = "showWaterFallBannerAd(1200)";
    // The banner step comes at 3 s: nothing has been requested at 2.9 s, and the 0.2 s that follow
    // cross the mark.
    RunSeconds(2.9f);
    EXPECT_EQ(CallCount(banner), 0);
    RunSeconds(0.2f);  // the float-icon step
    EXPECT_EQ(CallCount(banner), 1);
    EXPECT_EQ(CallCount("showWaterFallFloatIconAd(1400)"), 1);
    EXPECT_EQ(CallCount("isInterstitialAdHide(16)"), 1);
    EXPECT_FALSE(ads_->isRefreshBanner);
    RunSeconds(30);
    EXPECT_EQ(CallCount(banner), 1);

    // Passing true asks for the banner once and leaves the repeating off, so 30 s later the count
    // is still 2.
    ads_->OnUpdateBannerPaused(true, 1200);
    EXPECT_EQ(CallCount(banner), 2);
    RunSeconds(30);
    EXPECT_EQ(CallCount(banner), 2);

    // Passing false asks at once and then again every 15 s: nothing more after 14.9 s, the next
    // request by 15.1 s.
    ads_->OnUpdateBannerPaused(false, 1200);
    EXPECT_EQ(CallCount(banner), 3);
    RunSeconds(14.9f);
    EXPECT_EQ(CallCount(banner), 3);
    RunSeconds(0.2f);
    EXPECT_EQ(CallCount(banner), 4);
    EXPECT_TRUE(side_->State().bannerParam);
}

TEST_F(AdsMgrTest, RawRequestsCallTheMethodOfTheirKindAndDropTheRest) {
    ads_->RequestAds(AdsType::ShowSplashAd, 5);
    ads_->RequestAds(AdsType::ShowReward, 7);
    ads_->RequestAds(AdsType::Null, 1);
    // 21 stands for a value without a request method; it must be dropped like Null.
    ads_->RequestAds(static_cast<AdsType>(21), 1);
    EXPECT_EQ(CallCount("showSplashAd()"), 1);
    EXPECT_EQ(CallCount("showRewardVideo(7)"), 1);
    EXPECT_EQ(side_->Calls().size(), 3u);  // getChannel, then the two
}

class AdsMgrEditorTest : public AdsFixture {};

TEST_F(AdsMgrEditorTest, BeforeTheFirstFrameRequestsStayHereAndCallbacksRunAtOnce) {
    AdsMgr& ads = AddAdsMgr();
    ASSERT_TRUE(ads.isEditor);
    int rewarded = 0, closed = 0;
    ads.RequestRewardVideoAd([&] { ++rewarded; });
    ads.RequestNativeInterstitialAd([&] { ++closed; });
    ads.RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam3, [&] { ++closed; });
    // A missing callback is allowed in editor mode too, and leaves the count at 2.
    ads.RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam3);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(side_->Calls().empty());
    // The callbacks ran inside the requests and none was kept, so nothing can run a second time
    // once the Java side is in use.
    EXPECT_TRUE(ads.onAdCompleteDic.empty());
}

TEST_F(AdsMgrEditorTest, OnlyTheXiaomiChannelInitialisesTheWaterfallPlacementsInOrder) {
    // The channel must be set before the Tick, in which the manager asks for it once and decides
    // on the placements.
    side_->Settings().channel = "xiaomi";
    // The fixture runs this function while the object is still inactive, so the id is in place
    // before the manager starts. It comes back as the second argument of the banner call; the ids
    // left unset are passed as empty texts.
    AdsMgr& ads = AddAdsMgr([](AdsMgr& a) { a.bannerOpenId = "12345"; });
    Tick();
    EXPECT_EQ(ads.channel, "xiaomi");
    const std::vector<std::string> expected{
        "getChannel()",
        R"(initWaterFallBannerAd("Banner1", "12345", 1200, -1))",
        R"(initWaterFallPatchAd("Patch1", "", 10001, -1))",
        R"(initWaterFallPatchAd("Patch1", "", 10002, -1))",
        R"(initWaterFallPatchAd("Patch1", "", 10003, -1))",
        R"(initWaterFallPatchAd("Patch1", "", 10004, -1))",
        R"(initWaterFallRewardAd("RewardVideo1", "", 101, -1))",
        R"(initWaterFallFloatIconAd("Float", "", 1400, -1))",
        R"(initWaterFallInterstitialAd("Insert1", "", 16, -1))",
    };
    // Comparing the whole list checks the order and also that no other call was made.
    EXPECT_EQ(side_->Calls(), expected);
}

TEST_F(AdsMgrEditorTest, ASecondManagerRemovesItsObject) {
    AdsMgr& first = AddAdsMgr();
    AddAdsMgr();
    Tick();
    EXPECT_EQ(AdsMgr::ins, &first);
    // The second manager is gone before it can ask for the channel, so the one call belongs to the
    // first.
    EXPECT_EQ(CallCount("getChannel()"), 1);
}

TEST_F(AdsMgrEditorTest, TheClearDataSettingErasesTheStoredSettingsAtStart) {
    Settings().SetInt("LEVEL", 3);
    AddAdsMgr([](AdsMgr& a) { a.isClearData = true; });
    Tick();
    EXPECT_FALSE(Settings().HasKey("LEVEL"));
}

TEST(CallBackJsonTest, OnlyAWholeDecimalParamIsAPlacement) {
    struct Case {
        const char* text;
        // Empty when the message itself is readable but its param is not a whole decimal number.
        std::optional<int> placement;
    };
    // A number may come as text or bare, and with a minus; a plus, a space, a hex prefix or an
    // empty text gives no placement, although Parse succeeds.
    for (Case c : {Case{R"({"type":"a","param":"101","msg":"m"})", 101}, Case{R"({"param":"-3"})", -3},
                   Case{R"({"param":10001})", 10001}, Case{R"({"param":"+5"})", std::nullopt},
                   Case{R"({"param":" 5"})", std::nullopt}, Case{R"({"param":"0x10"})", std::nullopt},
                   Case{R"({"param":""})", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        auto parsed = game::CallBackJson::Parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->Placement(), c.placement);
    }
    std::string error;
    // A param of the wrong kind, here a list, already fails in Parse, which then gives the reason
    // through the second argument.
    EXPECT_FALSE(game::CallBackJson::Parse(R"({"param":[1]})", &error));
    EXPECT_EQ(error, "param is not a text");
}
