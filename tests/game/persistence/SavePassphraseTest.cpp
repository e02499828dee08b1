/*
 * Pins down where the save passphrase comes from: the environment variable beats config.json,
 * which beats the built-in default. A config that cannot be used falls back to the default with a
 * log line. The environment and the passphrase held by Helper are shared by the whole process, so
 * the fixture clears the variable before each test and restores both afterwards.
 */
#include "game/persistence/SavePassphrase.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "game/persistence/Helper.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

class PersistencePassphrase : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied into a string before the variable is removed, because the
        // pointer from getenv may not outlive that call.
        if (const char* old = std::getenv(game::SavePassphrase::kEnvironmentVariable)) oldEnv_ = old;
        unsetenv(game::SavePassphrase::kEnvironmentVariable);
    }
    void TearDown() override {
        if (oldEnv_)
            setenv(game::SavePassphrase::kEnvironmentVariable, oldEnv_->c_str(), 1);
        else
            unsetenv(game::SavePassphrase::kEnvironmentVariable);
        // A test may have installed its own passphrase in Helper, and later tests that encipher
        // saves would otherwise inherit it.
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    }
    void WriteConfig(const std::string& text) { std::ofstream(dir_ / "config.json") << text; }

    // This must stay declared before dir_, which is initialised from it; members are initialised
    // in order of declaration.
    const ScratchFolder scratch_{"passphrase-test"};
    const fs::path dir_ = scratch_.Path();
    std::optional<std::string> oldEnv_;
};

TEST_F(PersistencePassphrase, DefaultWithoutEnvironmentOrConfig) {
    EXPECT_EQ(game::SavePassphrase::Resolve(dir_), "CatArenaSave2026!");
    EXPECT_EQ(game::SavePassphrase::Resolve(std::nullopt), "CatArenaSave2026!");
}

TEST_F(PersistencePassphrase, ConfigFileSetsIt) {
    WriteConfig(R"({"savePassphrase": "FromConfigFile123", "other": 1})");
    EXPECT_EQ(game::SavePassphrase::Resolve(dir_), "FromConfigFile123");
}

TEST_F(PersistencePassphrase, EnvironmentWinsOverConfig) {
    WriteConfig(R"({"savePassphrase": "FromConfigFile123"})");
    setenv(game::SavePassphrase::kEnvironmentVariable, "FromEnvironment45", 1);
    EXPECT_EQ(game::SavePassphrase::Resolve(dir_), "FromEnvironment45");
}

TEST_F(PersistencePassphrase, BadConfigIsReportedWithoutTheValueAndIgnored) {
    // In turn: a value of the wrong type, an empty value, text that is not JSON, and valid JSON
    // whose root is not an object.
    for (const std::string config : {R"({"savePassphrase": 17})", R"({"savePassphrase": ""})", "{not json", "[1,2]"}) {
        WriteConfig(config);
        engine::LogCapture capture;
        EXPECT_EQ(game::SavePassphrase::Resolve(dir_), "CatArenaSave2026!") << config;
        EXPECT_TRUE(capture.Contains("config.json")) << config;
    }
}

TEST_F(PersistencePassphrase, LoadInstallsTheResolvedValueAndNothingIsLogged) {
    WriteConfig(R"({"savePassphrase": "SecretSecret4567"})");
    // The capture starts before the load, so every line logged while the value is resolved and
    // installed is searched for it.
    engine::LogCapture capture;
    game::Helper::LoadPassphrase(dir_);
    EXPECT_EQ(game::Helper::hash(), "SecretSecret4567");
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.find("SecretSecret4567"), std::string::npos);
}

}  // namespace
