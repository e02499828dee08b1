/*
 * Drives SDKManager under several channels and checks both directions: the calls it makes to the
 * Java side, and the rewards, toasts and logs that follow messages coming back. The desktop side
 * keeps calls as text such as UShowReward(10000), which the tests count or compare. The channel
 * and videoState are plain fields that the tests change between calls, so one manager can go
 * through several cases. Two tests swap the platform's bridge and put the desktop one back at the
 * end.
 */
#include <gtest/gtest.h>

#include "game/ads/AdsFixture.h"

using game::SDKManager;

class SDKManagerTest : public AdsFixture {
protected:
    // rfind with a start of 0 can match only at the very beginning, so this counts calls that
    // begin with the prefix, whatever their arguments.
    int Starting(const std::string& prefix) const {
        return static_cast<int>(std::count_if(side_->Calls().begin(), side_->Calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(SDKManagerTest, EachKnownChannelInitialisesItsSlotsAndShowsTheBannerFiveSecondsLater) {
    struct Case {
        const char* channel;
        std::vector<std::string> inits;
        const char* banner;
    };
    for (const Case& c : {Case{"OPPO", {"UInitNativeBanner", "UInitMultipleNativeInterstitialAd", "UInitReward"}, "UShowNativeBanner()"},
                          Case{"VIVO", {"UInitBanner", "UInitInterstitialAd", "UInitInterstitialAd", "UInitReward"}, "UShowBanner()"},
                          Case{"TOUTIAO", {"UInitBanner", "UInitInterstitialAd", "UInitFullScreenVideo", "UInitReward"}, "UShowBanner()"}}) {
        SCOPED_TRACE(c.channel);
        // Each channel gets a new scene and manager while side_ and its call list carry on, so the
        // checks count from values taken beforehand. VIVO and TOUTIAO both use UShowBanner(), so
        // an absolute count of 1 would not hold for the second of them.
        scene_ = std::make_unique<engine::Scene>();
        platform::PlatformPump::Install(Scene());
        const size_t before = side_->Calls().size();
        AddSdkManager(c.channel);
        Tick();
        std::vector<std::string> made;
        for (size_t i = before; i < side_->Calls().size(); ++i)
            made.push_back(side_->Calls()[i].substr(0, side_->Calls()[i].find('(')));
        EXPECT_EQ(made, c.inits);
        const int banners = CallCount(c.banner);
        // 4.9 and then 0.2 seconds make 5.1, so the two checks stand on either side of the
        // five-second mark.
        RunSeconds(4.9f);
        EXPECT_EQ(CallCount(c.banner), banners);
        RunSeconds(0.2f);
        EXPECT_EQ(CallCount(c.banner), banners + 1);
    }
}

TEST_F(SDKManagerTest, OppoFillsItsFourInterstitialIdsAndPassesTheActivityFirst) {
    SDKManager& sdk = AddSdkManager("OPPO");
    // The ids are set after the manager is added but before the first tick, because initialisation
    // reads them during that tick.
    sdk.ids.oppoNativeInterstitials = {"1", "2", "3", "4"};
    sdk.ids.oppoNativeInterstitialOpenId = "9";
    Tick();
    EXPECT_EQ(sdk.ads[3], "4");
    EXPECT_EQ(CallCount(R"(UInitMultipleNativeInterstitialAd(activity#1, ["1", "2", "3", "4"], "9", 11111, 2))"), 1);
}

TEST_F(SDKManagerTest, AnUnknownChannelInitialisesNothingButKeepsTheTwentySecondBanner) {
    engine::LogCapture log;
    AddSdkManager("HUAWEI");
    Tick();
    EXPECT_TRUE(log.Contains("OTHER"));
    EXPECT_EQ(Starting("UInit"), 0);
    RunSeconds(19.9f);
    EXPECT_EQ(CallCount("UShowBanner()"), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(CallCount("UShowBanner()"), 1);
    EXPECT_TRUE(log.Contains("20s展示一次BANNER"));
}

TEST_F(SDKManagerTest, RequestTypesPickTheirMethodsAndTheBannerFollowsTheChannel) {
    SDKManager& sdk = AddSdkManager("VIVO");
    Tick();
    // The channel is looked up at each request: type 1 gives UShowBanner() under VIVO and
    // UShowNativeBanner() once the field says OPPO. Type 9 adds to none of the four counts.
    sdk.AdShowRequest_Zarnik(1, 11);
    sdk.channel = "OPPO";
    sdk.AdShowRequest_Zarnik(1, 11);
    sdk.AdShowRequest_Zarnik(3, 11111);
    sdk.AdShowRequest_Zarnik(5, 10000);
    sdk.AdShowRequest_Zarnik(9, 1);
    EXPECT_EQ(CallCount("UShowBanner()"), 1);
    EXPECT_EQ(CallCount("UShowNativeBanner()"), 1);
    EXPECT_EQ(CallCount("UShowInterstitialAd(11111)"), 1);
    EXPECT_EQ(CallCount("UShowReward(10000)"), 1);
}

TEST_F(SDKManagerTest, AClickedRewardVideoGrantsWhatTheVideoStateNamesOnce) {
    SDKManager& sdk = AddSdkManager("VIVO");
    Tick();
    int revived = 0, lottery = 0, endScreen = 0;
    auto t1 = SDKManager::OnReviveReward.Subscribe([&] { ++revived; });
    auto t2 = SDKManager::OnLotteryVideoReward.Subscribe([&] { ++lottery; });
    auto t3 = SDKManager::OnEndScreenVideoReward.Subscribe([&] { ++endScreen; });
    Deliver("onAdClick", "10000");  // state "0": nothing
    sdk.videoState = "1";
    Deliver("onAdClick", "11111");  // another slot: nothing
    EXPECT_EQ(revived, 0);
    // In state "1" the first click on slot 10000 grants the revive and uses the state up, so the
    // second identical click leaves the count at 1.
    Deliver("onAdClick", "10000");
    Deliver("onAdClick", "10000");
    EXPECT_EQ(revived, 1);
    ASSERT_TRUE(side_->State().toast);
    EXPECT_EQ(side_->State().toast->text, "复活成功");
    sdk.videoState = "2";
    Deliver("onAdClick", "10000");
    sdk.videoState = "3";
    Deliver("onAdClose", "10000");  // a close resets the state
    Deliver("onAdClick", "10000");
    EXPECT_EQ(lottery, 1);
    EXPECT_EQ(endScreen, 0);
    EXPECT_EQ(sdk.videoState, "0");
    // The handlers hold references to this function's locals while the events belong to the class,
    // so the subscriptions are removed before those locals go.
    SDKManager::OnReviveReward.Unsubscribe(t1);
    SDKManager::OnLotteryVideoReward.Unsubscribe(t2);
    SDKManager::OnEndScreenVideoReward.Unsubscribe(t3);
}

TEST_F(SDKManagerTest, AVideoWatchedOnTheDesktopSideGrantsTheRewardAndAnEarlyCloseWarns) {
    SDKManager& sdk = AddSdkManager("VIVO");
    Tick();
    int lottery = 0;
    auto token = SDKManager::OnLotteryVideoReward.Subscribe([&] { ++lottery; });
    sdk.videoState = "2";
    sdk.AdShowRequest_Zarnik(5, SDKManager::kRewardSlot);
    // 5.1 seconds pass the end of the video, so closing it grants the reward; the second round
    // closes after 1 second and gets the toast instead.
    RunSeconds(5.1f);
    side_->CloseVideo();
    Tick();
    EXPECT_EQ(lottery, 1);
    sdk.videoState = "2";
    sdk.AdShowRequest_Zarnik(5, SDKManager::kRewardSlot);
    RunSeconds(1);
    side_->CloseVideo();
    Tick();
    EXPECT_EQ(lottery, 1);
    EXPECT_EQ(sdk.videoState, "0");
    ASSERT_TRUE(side_->State().toast);
    EXPECT_EQ(side_->State().toast->text, "看完视频才可以获得奖励哦");
    SDKManager::OnLotteryVideoReward.Unsubscribe(token);
}

TEST_F(SDKManagerTest, TheUnwatchedVideoToastComesOnlyWithFlagOneOnTheKnownChannels) {
    SDKManager& sdk = AddSdkManager("TOUTIAO");
    Tick();
    // The message is a slot and a flag joined by an underscore: 10000_0 fails on the flag and
    // 11111_1 on the slot, while 10000_1 brings the toast once the channel is a known one again.
    Deliver("onShowMsg", "10000_0");
    EXPECT_FALSE(side_->State().toast);
    Deliver("onShowMsg", "11111_1");
    EXPECT_FALSE(side_->State().toast);
    sdk.channel = "OTHER";
    engine::LogCapture log;
    Deliver("onShowMsg", "10000_1");
    EXPECT_FALSE(side_->State().toast);
    EXPECT_TRUE(log.Contains("OTHERFAILED10000_1"));
    sdk.channel = "TOUTIAO";
    Deliver("onShowMsg", "10000_1");
    EXPECT_TRUE(side_->State().toast);
}

// A Java side whose back-press answer the test chooses.
class BackPressBridge : public platform::JavaBridge {
public:
    bool handled = false;
    std::vector<std::string> calls;
    std::optional<platform::JavaObject> CurrentActivity() override { return platform::JavaObject{1}; }
    platform::JavaValue Call(const platform::JavaObject&, const std::string& method,
                             const std::vector<platform::JavaValue>&) override {
        calls.push_back(method);
        if (method == "UBackPressed") return handled;
        return {};
    }
    void ShowToast(const std::string&) override {}
    void Poll(const MessageHandler&) override {}
};

TEST_F(SDKManagerTest, OnVivoTheQuitStopsWhenTheJavaSideHandledTheBackPress) {
    auto bridge = std::make_unique<BackPressBridge>();
    // The platform takes ownership of the bridge, so a raw pointer is kept to steer the answer and
    // read the calls. It is valid until the desktop bridge goes back in.
    BackPressBridge* fake = bridge.get();
    auto desktop = platform::Platform::SetBridge(std::move(bridge));
    SDKManager& sdk = AddSdkManager("VIVO");
    fake->handled = true;
    sdk.Quit_Zarnik();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"UBackPressed"}));
    fake->handled = false;
    sdk.Quit_Zarnik();
    EXPECT_EQ(fake->calls.back(), "UQuitGame");
    sdk.channel = "OPPO";
    fake->calls.clear();
    sdk.Quit_Zarnik();
    // Comparing the whole list shows that on OPPO the quit goes ahead without asking about the
    // back press.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"UQuitGame"}));
    platform::Platform::SetBridge(std::move(desktop));
}

TEST_F(SDKManagerTest, WithoutAnAndroidSideNothingIsCalled) {
    // The local variable keeps the desktop bridge alive while none is installed, so it can be put
    // back afterwards.
    auto desktop = platform::Platform::SetBridge(nullptr);
    SDKManager& sdk = AddSdkManager("VIVO");
    Tick();
    sdk.AdShowRequest_Zarnik(1, 11);
    sdk.Quit_Zarnik();
    EXPECT_FALSE(sdk.ao);
    platform::Platform::SetBridge(std::move(desktop));
    EXPECT_TRUE(side_->Calls().empty());
}
