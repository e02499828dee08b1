#pragma once
// The run the screenshot tools share: the engine's options and --windowed on the command line, the real
// match scene with the tool's own trigger object, a fixed run time, and the end of the run. Headless
// unless --windowed is given; --screenshot FILE writes the last frame.
#include <functional>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/app/AppOptions.h"
#include "game/match/MatchRun.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class HeadlessShot {
public:
    struct Trigger {
        std::string name;                                 // the trigger object's name
        std::function<void(engine::SceneObject&)> build;  // adds the tool's components to it
    };

    HeadlessShot(std::string tool, std::string description);

    // The tool adds its own options here before Parse.
    CLI::App cli;
    game::MatchRun match;
    // Installs the desktop stand-ins of the phone's services (ads, player service, share sheet) before the
    // scene is built, and takes them down after the run.
    bool desktopServices = false;

    // Empty when the tool should run; else the exit code (help asked for, or options that cannot be met).
    std::optional<int> Parse(int argc, char** argv);
    // Runs `seconds` of game time. `prepare` may change the built scene (and the stored progress) before the
    // match starts; the trigger object is then built inactive and activated. Returns the exit code.
    int Run(float seconds, const std::function<void(engine::Scene&)>& prepare, const Trigger& trigger);

private:
    std::string tool_;
    engine::AppOptions options_;
    bool windowed_ = false;
};
