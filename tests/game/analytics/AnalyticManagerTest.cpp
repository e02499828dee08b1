/*
 * Pins how match figures become analytics: values are sorted into named buckets, event names are
 * joined from their parts, and events go to a log of JSON lines. The calls are static and share
 * the current buckets, the sink and the log switch, so a test that installs a sink or turns the
 * log on undoes it before ending. Setting a dimension reaches three places checked here: the
 * stored bucket, the sink and, while it is on, the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/analytics/AnalyticManager.h"
#include "support/ScratchFolder.h"

using game::AnalyticManager;

TEST(AnalyticManagerTest, EachDimensionHasTwentyBucketsNamedAfterTheirThresholds) {
    for (const auto* table : {&AnalyticManager::KillDimension(), &AnalyticManager::ScoreDimension(),
                              &AnalyticManager::TimeDimension()}) {
        ASSERT_EQ(table->size(), 20u);
        // Thresholds must rise strictly, or two buckets would claim the same values.
        for (size_t i = 1; i < table->size(); ++i) EXPECT_LT((*table)[i - 1].second, (*table)[i].second);
        // The part after the first underscore has to be the threshold itself, as in Kills_150 with
        // 150, so a name and its number cannot drift apart.
        for (const auto& [name, threshold] : *table)
            EXPECT_EQ(name.substr(name.find('_') + 1), std::to_string(threshold));
    }
    EXPECT_EQ(AnalyticManager::RewardedList().size(), 20u);
    EXPECT_EQ(AnalyticManager::InterstitialList().back(), 250);
}

TEST(AnalyticManagerTest, ValuesFallIntoTheLastBucketTheyReachAndTheTopOneFromItsThresholdOn) {
    struct Case {
        int dimension;
        int value;
        const char* bucket;
    };
    // The bucket is the one with the highest threshold not above the value. 249 kills stay in
    // Kills_150 because the next threshold is 250, and thresholds are probed from both sides where
    // rounding to the nearest would show: 99 points are still Score_0.
    for (Case c : {Case{1, 0, "Kills_0"}, Case{1, 5, "Kills_5"}, Case{1, 7, "Kills_5"}, Case{1, 9, "Kills_5"},
                   Case{1, 10, "Kills_10"}, Case{1, 249, "Kills_150"}, Case{1, 250, "Kills_250"},
                   Case{1, 900, "Kills_250"}, Case{2, 99, "Score_0"}, Case{2, 100, "Score_100"},
                   Case{2, 99999, "Score_50000"}, Case{2, 100000, "Score_100000"}, Case{2, 5000000, "Score_100000"},
                   Case{3, 59, "Time_50"}, Case{3, 60, "Time_60"}, Case{3, 61, "Time_60"}, Case{3, 499, "Time_250"},
                   Case{3, 500, "Time_500"}, Case{3, 10000, "Time_500"}}) {
        SCOPED_TRACE(std::to_string(c.dimension) + ":" + std::to_string(c.value));
        if (c.dimension == 1) AnalyticManager::SetCustomDimension01(c.value);
        if (c.dimension == 2) AnalyticManager::SetCustomDimension02(c.value);
        if (c.dimension == 3) AnalyticManager::SetCustomDimension03(c.value);
        EXPECT_EQ(AnalyticManager::CustomDimension(c.dimension), c.bucket);
    }
}

TEST(AnalyticManagerTest, TheDimensionsReachTheServiceSink) {
    std::vector<std::string> sent;
    // The sink holds a reference to the local vector, so it is emptied before the vector goes out
    // of scope; a later test setting a dimension would otherwise write to a dead object.
    AnalyticManager::dimensionSink = [&](int index, const std::string& bucket) {
        sent.push_back(std::to_string(index) + "=" + bucket);
    };
    AnalyticManager::SetCustomDimension01(3);
    AnalyticManager::SetCustomDimension03(45);
    AnalyticManager::dimensionSink = {};
    EXPECT_EQ(sent, (std::vector<std::string>{"1=Kills_3", "3=Time_45"}));
}

TEST(AnalyticManagerTest, EventNamesAreBuiltFromScreenButtonStatusAndSkinHeader) {
    // The third part is optional and brings its own underscore, so leaving it out must not leave a
    // trailing one.
    EXPECT_EQ(AnalyticManager::ButtonEventName("MainMenu", "Play"), "UI_Button_MainMenu_Play");
    EXPECT_EQ(AnalyticManager::ButtonEventName("SkinScreen", "Ultimate", "Ninja"), "UI_Button_SkinScreen_Ultimate_Ninja");
    EXPECT_EQ(AnalyticManager::PopupEventName("Screenshot"), "UI_Popup_Screenshot");
    EXPECT_EQ(AnalyticManager::PopupEventName("UnlockedSkin", "Ninja"), "UI_Popup_UnlockedSkin_Ninja");
    EXPECT_EQ(AnalyticManager::PlayerEventName("Best", "SurvivalTime"), "GD_Player_Best_SurvivalTime");
    EXPECT_EQ(AnalyticManager::PlayerEventName("GameResult", "Kills", "Ninja"), "GD_Player_GameResult_Kills_Ninja");
}

TEST(AnalyticManagerTest, TheEventLogWritesOneJsonLinePerEventOnlyWhenTurnedOn) {
    const ScratchFolder dir("analytics-test");
    AnalyticManager::SetEventLog(false, dir);
    // With the log off the event must not even create the file, and it must be missing from the
    // four lines counted later.
    AnalyticManager::SendEvent("UI_Button_MainMenu_Play");
    EXPECT_FALSE(std::filesystem::exists(dir / AnalyticManager::kLogFile));

    AnalyticManager::SetEventLog(true, dir);
    AnalyticManager::SendEvent("GD_Player_Best_Kills", 12);
    AnalyticManager::LogUI_ButtonEvent("SkinScreen", "WatchAd", "Watched", 2);
    AnalyticManager::LogGD_PlayerEvent("Best", "Kills", "", 12);
    // Setting a dimension logs an event of its own, the fourth line, carrying the bucket for 12
    // and not the number.
    AnalyticManager::SetCustomDimension01(12);
    // The switch is static, so leaving it on would carry logging over into later tests.
    AnalyticManager::SetEventLog(false);

    std::ifstream in(dir / AnalyticManager::kLogFile);
    std::vector<nlohmann::json> lines;
    // Each line is parsed by itself, so an event spread over several lines or a blank line would
    // throw here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "GD_Player_Best_Kills");
    EXPECT_EQ(lines[0]["value"], 12);
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    // Parameters are written as strings, so the count 2 comes back as "2", while the plain value
    // above stays a number.
    EXPECT_EQ(lines[1]["parameters"],
              (nlohmann::json{{"ScreenType", "SkinScreen"}, {"ButtonName", "WatchAd"}, {"AdStatus", "Watched"}, {"AdCount", "2"}}));
    EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"StatusType", "Best"}, {"Stats", "Kills"}, {"SkinName", ""}}));
    EXPECT_FALSE(lines[2].contains("value"));  // the structured player event leaves its value out
    EXPECT_EQ(lines[3]["parameters"]["Value"], "Kills_10");
}
