#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/JavaException.h"
#include "platform/desktop/DesktopAndroidSide.h"

using platform::DesktopAndroidSide;
using platform::JavaValue;

class DesktopAndroidSideTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
    // Drains the waiting events into one string each, as object:method:message, so that order and
    // content can be compared together.
    std::vector<std::string> Poll() {
        std::vector<std::string> got;
        side_.Poll([&](const std::string& object, const std::string& method, const std::string& message) {
            got.push_back(object + ":" + method + ":" + message);
        });
        return got;
    }
    DesktopAndroidSide side_{DesktopAndroidSide::Config{}};
};

TEST_F(DesktopAndroidSideTest, UnknownMethodsAndWrongArgumentTypesThrowAsAJavaSideWould) {
    engine::LogCapture log;
    const auto activity = DesktopAndroidSide::kActivity;
    struct Case {
        const char* method;
        std::vector<JavaValue> args;
    };
    // The cases cover an unknown name, a string where a number is expected, too few and too many
    // arguments, and an argument to a method that takes none.
    for (const Case& c : {Case{"showNothing", {1}}, Case{"showWaterFallRewardAd", {std::string("101")}},
                          Case{"showWaterFallRewardAd", {}}, Case{"showWaterFallRewardAd", {101, 1}},
                          Case{"UInitReward", {std::string("a"), std::string("b"), std::string("c"), 1, 2}},
                          Case{"getChannel", {true}}}) {
        SCOPED_TRACE(c.method);
        EXPECT_THROW(side_.Call(activity, c.method, c.args), platform::JavaException);
    }
    // The method name is right here but the object is not the activity, so the target is checked
    // too.
    EXPECT_THROW(side_.Call(platform::JavaObject{7}, "getChannel", {}), platform::JavaException);
    EXPECT_TRUE(log.Contains("NoSuchMethodError"));
    // A rejected call must leave no entry in the call record.
    EXPECT_TRUE(side_.Calls().empty());
    EXPECT_EQ(std::get<std::string>(side_.Call(activity, "getChannel", {})), "desktop");
    EXPECT_EQ(std::get<bool>(side_.Call(activity, "isInterstitialAdHide", {16})), true);
}

TEST_F(DesktopAndroidSideTest, EventsAreHandedOutInALaterFrameInPostingOrder) {
    engine::Time::BeginFrame(1.0f / 60);
    side_.Call(DesktopAndroidSide::kActivity, "showWaterFallBannerAd", {1200});
    side_.Call(DesktopAndroidSide::kActivity, "showWaterFallInterstitialAd", {16});
    EXPECT_TRUE(Poll().empty());  // not in the frame of the call
    engine::Time::BeginFrame(1.0f / 60);
    EXPECT_EQ(Poll(), (std::vector<std::string>{
                          R"(SDKManager:onAdShow:{"msg":"","param":"1200","type":"banner"})",
                          R"(SDKManager:onAdShow:{"msg":"","param":"16","type":"interstitial"})"}));
    // Polling hands each event out once, so a second poll in the same frame finds nothing.
    EXPECT_TRUE(Poll().empty());
}

TEST_F(DesktopAndroidSideTest, ASecondQuitRequestWithinTheCooldownClosesTheGame) {
    int quits = 0;
    side_.onQuit = [&] { ++quits; };
    side_.Settings().quitCooldown = 2;
    auto advance = [](float seconds) {
        // Steps of 0.1 s; adding 0.5 before the cast rounds to the nearest count, so 2.5 s gives
        // 25 frames.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) engine::Time::BeginFrame(0.1f);
    };
    // The first request comes 1 s after the clock's start, inside the 2 s cooldown, and must still
    // not pass for a second one.
    advance(1);
    side_.Call(DesktopAndroidSide::kActivity, "onQuitGame", {});
    advance(2.5f);
    side_.Call(DesktopAndroidSide::kActivity, "onQuitGame", {});
    EXPECT_EQ(quits, 0);
    // The requests fall at 1, 3.5 and 5 s. The second is 2.5 s after the first, too late to quit,
    // but it starts a new cooldown, so the third, 1.5 s later, closes the game.
    advance(1.5f);
    side_.Call(DesktopAndroidSide::kActivity, "onQuitGame", {});
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopAndroidSideTest, TheFillSettingIsReadFromTheEnvironment) {
    struct Case {
        const char* value;
        DesktopAndroidSide::Fill fill;
        float rate;
    };
    // A rate above 1 and an unknown word both fall back to Always, and the rate stays 1 unless a
    // usable number is given.
    for (Case c : {Case{"never", DesktopAndroidSide::Fill::Never, 1}, Case{"0.25", DesktopAndroidSide::Fill::Rate, 0.25f},
                   Case{"always", DesktopAndroidSide::Fill::Always, 1}, Case{"2", DesktopAndroidSide::Fill::Always, 1},
                   Case{"lots", DesktopAndroidSide::Fill::Always, 1}}) {
        SCOPED_TRACE(c.value);
        setenv("CATARENA_AD_FILL", c.value, 1);
        auto config = DesktopAndroidSide::LoadConfig(false);
        EXPECT_EQ(config.fill, c.fill);
        EXPECT_FLOAT_EQ(config.fillRate, c.rate);
    }
    unsetenv("CATARENA_AD_FILL");
    EXPECT_EQ(DesktopAndroidSide::LoadConfig(true).videoMode, DesktopAndroidSide::VideoMode::Complete);
    EXPECT_EQ(DesktopAndroidSide::LoadConfig(false).videoMode, DesktopAndroidSide::VideoMode::Watch);
}
