// Scene data the game cannot draw stops the start with the file named, and is reported once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/MatchScene.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

class SceneDataCheck : public ::testing::Test {
protected:
    // The tests break files, so they work on a copy of the assets. The cache is cleared after the
    // switch, as skeletons already loaded from the real folder would hide the broken ones.
    void SetUp() override {
        fs::copy(engine::Resources::AssetsDir(), dir_, fs::copy_options::recursive);
        engine::Resources::SetAssetsDir(dir_);
        engine::SkeletonData::ClearCache();
    }
    void TearDown() override {
        // The assets folder and the cache are shared by the whole process, so both are reset
        // before scratch_ goes, or later tests would see this copy.
        engine::Resources::SetAssetsDir({});
        engine::SkeletonData::ClearCache();
    }
    // Must stay above dir_: members are initialised in the order of their declaration, and dir_
    // takes its path from here.
    const ScratchFolder scratch_{"scene-data"};
    const fs::path dir_ = scratch_.Path();
};

TEST_F(SceneDataCheck, TheGamesOwnSkeletonsPass) { EXPECT_NO_THROW(game::MatchScene::CheckSkeletons()); }

TEST_F(SceneDataCheck, ABrokenOrMissingSkeletonStopsTheStartNamingTheFile) {
    const fs::path pow = dir_ / "skeletons" / "pow.json";
    // This is valid JSON with a number where the slots should be, so the check has to look at the
    // structure and not only at the syntax.
    std::ofstream(pow, std::ios::trunc) << R"({"bones": [ {"name": "root"} ], "slots": 7})";
    try {
        game::MatchScene::CheckSkeletons();
        FAIL() << "a broken skeleton passed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(pow.string()), std::string::npos) << error.what();
    }
    fs::remove(pow);
    fs::remove(dir_ / "skeletons" / "cat.json");
    EXPECT_THROW(game::MatchScene::CheckSkeletons(), std::runtime_error);
}

TEST_F(SceneDataCheck, ASkeletonThatDoesNotReadIsReportedOnceHoweverOftenItIsAskedFor) {
    std::ofstream(dir_ / "skeletons" / "cat.json", std::ios::trunc) << "{ not json";
    engine::LogCapture capture;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::SkeletonData::Load("cat"), nullptr);
    int reports = 0;
    // The comparison adds 1 for each matching line; fifty failed loads must add up to 1.
    for (const auto& line : capture.Lines()) reports += line.find("Skeleton \"cat\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
