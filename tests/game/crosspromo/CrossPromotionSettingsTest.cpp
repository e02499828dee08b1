/*
 * Checks how the cross-promotion settings are put together from a folder's config.json and from
 * environment variables. A variable that is set wins over the file's value, and a field found in
 * neither stays an empty string. Tests write their own config.json into a scratch folder and call
 * Load on it again after each change. The variables belong to the whole process, so the fixture
 * clears them before and after each test.
 */
#include "game/crosspromo/CrossPromotionSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "support/ScratchFolder.h"

using game::CrossPromotionSettings;

namespace {

class CrossPromotionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the shell that runs the tests would win over the file and break
        // the checks on defaults.
        for (const char* name : kVariables) unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : kVariables) unsetenv(name);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next Load; each call replaces the earlier content.
    void WriteConfig(const std::string& text) { std::ofstream(dir_ / "config.json") << text; }

    static constexpr const char* kVariables[] = {CrossPromotionSettings::kUrlVariable, CrossPromotionSettings::kApiKeyVariable,
                                                 CrossPromotionSettings::kApiSecretVariable,
                                                 CrossPromotionSettings::kCaFileVariable};
    ScratchFolder dir_{"crosspromo-settings"};
};

TEST_F(CrossPromotionSettingsTest, EnvironmentThenConfigFileThenEmptyDefaults) {
    const CrossPromotionSettings none = CrossPromotionSettings::Load(dir_);
    EXPECT_EQ(none.url, "");
    EXPECT_EQ(none.apiKey, "");
    EXPECT_EQ(none.apiSecret, "");
    EXPECT_EQ(none.caFile, "");

    WriteConfig(R"({"crossPromoUrl": "https://promo.example", "crossPromoApiKey": "k", "crossPromoApiSecret": "s",
                    "caFile": "/etc/promo-ca.pem"})");
    const CrossPromotionSettings config = CrossPromotionSettings::Load(dir_);
    EXPECT_EQ(config.url, "https://promo.example");
    EXPECT_EQ(config.apiKey, "k");
    EXPECT_EQ(config.apiSecret, "s");
    EXPECT_EQ(config.caFile, "/etc/promo-ca.pem");

    setenv(CrossPromotionSettings::kUrlVariable, "https://127.0.0.1:8443", 1);
    // The key's variable stays unset, so apiKey must still come from the file: the choice is made
    // field by field, not for the whole set.
    setenv(CrossPromotionSettings::kApiSecretVariable, "from-env", 1);
    const CrossPromotionSettings env = CrossPromotionSettings::Load(dir_);
    EXPECT_EQ(env.url, "https://127.0.0.1:8443");
    EXPECT_EQ(env.apiKey, "k");
    EXPECT_EQ(env.apiSecret, "from-env");
}

// A broken config file or value is reported by file and key; the secret it may hold never reaches the log.
TEST_F(CrossPromotionSettingsTest, AReportedConfigProblemNeverShowsTheSecret) {
    constexpr const char* kSecret = "S3cretThatMustNotBeLogged0000032";
    engine::LogCapture log;
    // Three ways to go wrong: a document that lacks its closing brace, an object in place of the
    // string, and an array in place of it.
    for (const std::string& config :
         {std::string(R"({"crossPromoApiSecret": ")") + kSecret + R"(")",
          std::string(R"({"crossPromoApiSecret": {"value": ")") + kSecret + R"("}})",
          std::string(R"({"crossPromoApiSecret": [")") + kSecret + R"("]})"}) {
        WriteConfig(config);
        EXPECT_EQ(CrossPromotionSettings::Load(dir_).apiSecret, "") << config;
    }
    EXPECT_TRUE(log.Contains("crossPromoApiSecret"));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

}  // namespace
