/*
 * Checks that ServicesFile::Section returns a named part of a JSON file in the assets folder, and
 * a null value when it cannot. The fixture points the shared assets setting at a scratch folder
 * and clears it afterwards.
 */
#include "platform/ServicesFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/Resources.h"
#include "support/ScratchFolder.h"

using platform::ServicesFile;

class ServicesFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetAssetsDir(assets_); }
    void TearDown() override { engine::Resources::SetAssetsDir({}); }
    void Write(const std::string& text) { std::ofstream(assets_ / ServicesFile::kName, std::ios::trunc) << text; }

    ScratchFolder assets_{"services-file"};
};

TEST_F(ServicesFileTest, ASectionIsReadWhenTheFileIsAnObjectThatHasIt) {
    Write(R"({"leaderboards": {"score": "CgkI"}, "achievements": [{"id": "a1"}]})");
    // The inner pair begins with a string, so the JSON library reads the braces as an object, not
    // as an array.
    EXPECT_EQ(ServicesFile::Section("leaderboards"), nlohmann::json({{"score", "CgkI"}}));
    EXPECT_EQ(ServicesFile::Section("achievements").at(0).at("id"), "a1");
    EXPECT_TRUE(ServicesFile::Section("ads").is_null());
}

TEST_F(ServicesFileTest, AMissingOrBrokenFileHasNoSections) {
    EXPECT_TRUE(ServicesFile::Section("leaderboards").is_null());
    // The texts include one cut off in the middle and an array whose element has the section; only
    // an object at the top level will do.
    for (const char* text : {"{ \"leaderboards\": ", "[{\"leaderboards\": {}}]", "", "null"}) {
        Write(text);
        EXPECT_TRUE(ServicesFile::Section("leaderboards").is_null()) << text;
    }
}
