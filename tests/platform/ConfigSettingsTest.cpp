/*
 * Checks where ConfigSettings takes a value from: an environment variable, then config.json in the
 * given folder, then the built-in default. Each test has its own scratch folder, and Get asks for
 * the same setting after each change of source.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "platform/ConfigSettings.h"
#include "support/ScratchFolder.h"

using platform::ConfigSettings;

class ConfigSettingsTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so the variable is cleared on both sides of
    // each test.
    void SetUp() override { unsetenv("CATARENA_TEST_SETTING"); }
    void TearDown() override { unsetenv("CATARENA_TEST_SETTING"); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Get, and a second call replaces the first text.
    void WriteConfig(const std::string& text) { std::ofstream(dir_ / "config.json") << text; }
    std::string Get() { return ConfigSettings::Get("CATARENA_TEST_SETTING", "testSetting", "built-in", dir_); }

    ScratchFolder dir_{"config-test"};
};

TEST_F(ConfigSettingsTest, TheEnvironmentWinsOverTheConfigFileWhichWinsOverTheDefault) {
    EXPECT_EQ(Get(), "built-in");
    WriteConfig(R"({"testSetting": "from file", "fill": 0.5, "log": true})");
    EXPECT_EQ(Get(), "from file");
    // A JSON number comes back as its text.
    EXPECT_EQ(ConfigSettings::Get("", "fill", "x", dir_), "0.5");
    EXPECT_TRUE(ConfigSettings::GetBool("", "log", false, dir_));
    setenv("CATARENA_TEST_SETTING", "from env", 1);
    EXPECT_EQ(Get(), "from env");
}

TEST_F(ConfigSettingsTest, ABrokenConfigFileOrValueIsReportedAndTheDefaultUsed) {
    engine::LogCapture log;
    WriteConfig("{ not json");
    EXPECT_EQ(Get(), "built-in");
    EXPECT_TRUE(log.Contains("is not a JSON object"));
    WriteConfig(R"({"testSetting": [1, 2], "log": "maybe"})");
    EXPECT_EQ(Get(), "built-in");
    EXPECT_FALSE(ConfigSettings::GetBool("", "log", false, dir_));
    EXPECT_TRUE(log.Contains("is not on or off"));
}
