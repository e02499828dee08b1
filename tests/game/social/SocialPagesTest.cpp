/*
 * Checks where SocialPages::Load takes its values from: an environment variable first, then
 * config.json in the given folder, then a built-in default. A table lists the names and default of
 * each setting, and one test walks it three times, adding a stronger source before each new load.
 * The layers are added from weakest to strongest and stay in place, so each load proves that the
 * newer source wins.
 */
#include "game/social/SocialPages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchFolder.h"

using game::SocialPages;

namespace {

// Ties the names a setting has in the environment and in config.json to its field. The member
// pointer lets one loop read any of the fields through s.member.
struct Setting {
    const char* variable;
    const char* key;
    std::string SocialPages::*member;
    const char* builtIn;
};

const Setting kSettings[] = {
    {"CATARENA_FACEBOOK_PAGE_ID", "facebookPageId", &SocialPages::facebookPageId, "1623402364566153"},
    {"CATARENA_FACEBOOK_PAGE_URL", "facebookPageUrl", &SocialPages::facebookPageURL,
     "https://www.facebook.com/catarenagame"},
    {"CATARENA_TWITTER_NAME", "twitterName", &SocialPages::twitterName, "catarenagame"},
    {"CATARENA_TWITTER_PAGE_URL", "twitterPageUrl", &SocialPages::twitterPageURL, "https://twitter.com/catarenagame"},
    {"CATARENA_INSTAGRAM_NAME", "instagramName", &SocialPages::instagramName, "catarenagame"},
    {"CATARENA_INSTAGRAM_PAGE_URL", "instagramPageUrl", &SocialPages::instagramPageURL,
     "https://www.instagram.com/catarenagame"},
    {"CATARENA_YOUTUBE_URL", "youtubeChannelUrl", &SocialPages::youtubeChannelURL,
     "https://www.youtube.com/@catarenagame"},
};

class SocialPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Variables set in the developer's shell would hide the config and built-in values, so
        // they are cleared first. TearDown() clears them again because the environment belongs to
        // the whole process.
        for (const Setting& s : kSettings) unsetenv(s.variable);
    }
    void TearDown() override {
        for (const Setting& s : kSettings) unsetenv(s.variable);
    }

    ScratchFolder dir_{"social-pages"};
};

TEST_F(SocialPagesTest, EachPageIsReadFromTheEnvironmentThenTheConfigFileThenItsBuiltInValue) {
    // Must come before config.json is written, as this load has to find an empty folder.
    const SocialPages builtIn = SocialPages::Load(dir_);
    nlohmann::json config = nlohmann::json::object();
    for (const Setting& s : kSettings) {
        EXPECT_EQ(builtIn.*s.member, s.builtIn) << s.key;
        // Values that contain their own key differ from one another, so two settings swapped by
        // mistake would be noticed.
        config[s.key] = std::string("config ") + s.key;
    }
    std::ofstream(dir_ / "config.json") << config.dump();
    const SocialPages fromConfig = SocialPages::Load(dir_);
    for (const Setting& s : kSettings) EXPECT_EQ(fromConfig.*s.member, std::string("config ") + s.key) << s.key;

    // The config file is still there, so these values show that the environment overrides it and
    // not merely fills a gap.
    for (const Setting& s : kSettings) setenv(s.variable, (std::string("env ") + s.key).c_str(), 1);
    const SocialPages fromEnvironment = SocialPages::Load(dir_);
    for (const Setting& s : kSettings) EXPECT_EQ(fromEnvironment.*s.member, std::string("env ") + s.key) << s.key;
    // The app address is built from the page id in effect, here the one from the environment.
    EXPECT_EQ(fromEnvironment.FacebookAppURL(), "fb://page/env facebookPageId");
}

}  // namespace
