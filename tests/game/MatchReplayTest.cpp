// Recorded runs of the program (GameApp::Main, in a child process): a match the autopilot plays through
// the on-screen controls is recorded and played back to the same statistics; files that cannot be
// played are refused with a clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "engine/storage/StoredSettings.h"
#include "game/match/MatchReplay.h"
#include "support/GameProgramTest.h"

namespace {

namespace fs = std::filesystem;

class MatchReplayRun : public GameProgramTest {
protected:
    void SetUp() override {
        GameProgramTest::SetUp();
        fs::create_directory(dir_ / "data");
    }
    // The statistics without the one field that may differ between two runs of a seed.
    static nlohmann::json Stats(const fs::path& file) {
        auto stats = nlohmann::json::parse(Read(file));
        stats.erase("wall_seconds");
        return stats;
    }
    // Records an autoplayed run of `seconds` into replay.txt.
    void Record(const std::string& seconds) {
        ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seconds", seconds, "--seed", "4242", "--data-dir",
                           (dir_ / "data").string(), "--record", (dir_ / "replay.txt").string(), "--stats-json",
                           (dir_ / "recorded.json").string()}),
                  0)
            << Errors();
    }
};

TEST_F(MatchReplayRun, AnAutoplayedMatchReplaysToTheSameStatistics) {
    Record("40");
    const auto recording = engine::InputRecording::Load(dir_ / "replay.txt", game::MatchReplay::Version());
    EXPECT_EQ(recording.seed, 4242u);
    size_t pointerEvents = 0;
    for (const auto& frame : recording.frames) pointerEvents += frame.input.pointers.size();
    EXPECT_GT(pointerEvents, 100u) << "the autopilot's touches did not reach the recording";
    EXPECT_TRUE(recording.facts.count("setting save") == 0) << "a fresh folder starts without a save";

    ASSERT_EQ(RunGame({"--headless", "--replay", (dir_ / "replay.txt").string(), "--stats-json",
                       (dir_ / "replayed.json").string()}),
              0)
        << Errors();
    const auto recorded = Stats(dir_ / "recorded.json");
    EXPECT_GT(recorded["player"]["score"].get<int>(), 0) << "the player did not play: " << recorded.dump();
    EXPECT_EQ(Stats(dir_ / "replayed.json"), recorded);
}

// Every stored value of a data folder.
std::map<std::string, engine::StoredSettings::Value> Stored(const fs::path& dir) {
    const engine::StoredSettings settings(dir);
    std::map<std::string, engine::StoredSettings::Value> values;
    for (const std::string& key : settings.Keys()) values[key] = *settings.GetValue(key);
    return values;
}

// The second recording starts from the progress the first one stored, which the replay must start from too;
// the replay plays in a folder of its own.
TEST_F(MatchReplayRun, AReplayStartsFromTheStoredProgressOfItsRecordingAndLeavesTheFolderAlone) {
    Record("20");
    Record("20");
    const auto before = Stored(dir_ / "data");
    const auto recording = engine::InputRecording::Load(dir_ / "replay.txt", game::MatchReplay::Version());
    EXPECT_EQ(recording.facts.count("setting save"), 1u);
    ASSERT_EQ(RunGame({"--headless", "--replay", (dir_ / "replay.txt").string(), "--stats-json",
                       (dir_ / "replayed.json").string()}),
              0)
        << Errors();
    EXPECT_EQ(Stats(dir_ / "replayed.json"), Stats(dir_ / "recorded.json"));
    EXPECT_EQ(Stored(dir_ / "data"), before);
}

TEST_F(MatchReplayRun, FilesThatCannotBePlayedAreRefusedWithTheReason) {
    Record("1");
    std::string good = Read(dir_ / "replay.txt");
    std::string damaged = good;
    damaged[damaged.find("frame ") + 7] ^= 1;
    auto other = engine::InputRecording::FromText(good, "");
    other.version = "0.0.1";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"damaged", damaged, "is damaged"},
        {"cut short", good.substr(0, good.size() / 3), "is damaged"},
        {"another version", other.ToText(), "recorded by version 0.0.1"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir_ / "bad.txt", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(RunGame({"--headless", "--replay", (dir_ / "bad.txt").string()}), 1) << c.name;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.name << ": " << Errors();
    }
    EXPECT_NE(RunGame({"--headless", "--replay", (dir_ / "replay.txt").string(), "--autoplay"}), 0)
        << "a replay plays its own input, not the autopilot's";
}

}  // namespace
