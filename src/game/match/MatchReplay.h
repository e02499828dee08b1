#pragma once
// Recorded matches. --record FILE keeps the seed, the game's version, what the run started from (the
// stored settings, the data folder's config.json and the game's environment settings, without the save
// pass phrase) and each frame's time step with the input that reached the game; --replay FILE plays it
// back exactly, headless or in a window, in a data folder of its own, so the player's progress is never
// touched. A damaged file, or one made by another version, is refused with a message saying which.
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/input/InputRecording.h"

namespace engine {
class Application;
struct AppOptions;
}  // namespace engine

namespace game {

class MatchReplay {
public:
    std::string recordFile;
    std::string replayFile;

    // The program version recordings are made and played with.
    static std::string Version();

    void AddOptions(CLI::App& app);
    // After every option is registered: what cannot go with a replay or a recording.
    void Exclude(CLI::App& app);
    bool Replaying() const { return !replayFile.empty(); }

    // Before the application starts. Replay: loads the file and gives the options its seed and a data
    // folder made from what the recording started with. Throws engine::RecordingError.
    void Prepare(engine::AppOptions& options);
    // Whether the desktop services behave as in a headless run (the recording's run decides in a replay).
    bool HeadlessServices(bool headless) const;
    // After the application has opened its data folder, before the scene is built: starts recording or
    // playing back the frames.
    void Start(engine::Application& app);
    // When the frame loop has ended: writes the recording, drops the replay's folder. False on failure.
    bool Finish();

    ~MatchReplay();

private:
    void Snapshot(const engine::Application& app);
    void Restore(const std::filesystem::path& dataDir) const;

    engine::InputRecording recording_;
    std::filesystem::path replayDir_;
    size_t next_ = 0;
    bool started_ = false;
};

}  // namespace game
