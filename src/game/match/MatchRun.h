#pragma once
// Command-line runs of the match: --endless starts an ENDLESS match through the home screen and the
// pre-match panel, --autoplay lets the autopilot play it and answer every end screen (and implies
// --endless), --stats-json FILE writes the run's statistics as one JSON object when the run ends (with
// --headless --seconds T --seed S for balancing, soak and benchmark runs).
// --hold-stick X Y holds the on-screen stick at that tilt for the whole run (implies --endless);
// --bots N and --pieces M size the arena's crowd for measurements; --player-skin and --mode choose the
// player's skin and the match mode of such runs, and --lives-csv FILE writes one line per fighter life.
// --open-screen LIST opens screens by name (screenshots).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/match/MatchStats.h"

namespace engine {
class Scene;
}

namespace game {

class FighterLedger;

class MatchRun {
public:
    bool endless = false;
    bool autoplay = false;
    std::string statsJson;
    std::vector<float> holdStick;
    int bots = 25;      // bots spawned at match start
    int pieces = 200;   // pieces scattered at match start
    std::string playerSkin;  // empty: the saved one
    std::string mode = "ENDLESS";
    std::string livesCsv;
    std::string openScreens;

    void AddOptions(CLI::App& app);
    // After the match scene is built: installs the statistics and the match starter.
    void Setup(engine::Scene& scene);
    // When the frame loop has ended: writes the statistics file if asked. False when it cannot be written.
    bool Finish(uint64_t seed, double simSeconds);

private:
    std::unique_ptr<MatchStats> stats_;
    FighterLedger* ledger_ = nullptr;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace game
