/*
 * Turns command-line options into the set-up of a match run and writes its results at the end.
 * AddOptions binds the public fields, Setup reads them once the scene is built, and Finish writes
 * the files that were asked for. Setup attaches the statistics in every run, while the ledger,
 * screen preview and pilot are created only when their options call for them.
 */
#include "game/match/MatchRun.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/match/flows/FlowPilot.h"
#include "game/match/FighterLedger.h"
#include "game/match/flows/ScreenPreview.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReferee.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinCatalog.h"

namespace game {

void MatchRun::AddOptions(CLI::App& app) {
    app.add_flag("--endless", endless, "Start an endless match from the home screen through the match start");
    app.add_flag("--autoplay", autoplay,
                 "Let the autopilot play the player's fighter and answer every screen (starts an endless match)");
    app.add_option("--stats-json", statsJson, "Write the run's match statistics to this JSON file at the end");
    app.add_option("--open-screen", openScreens,
                   "Open screens by name after the first frames (comma-separated; a leading - hides one)");
    // Exactly two numbers are accepted, so holdStick has either no elements or two; Setup tests
    // for size 2.
    app.add_option("--hold-stick", holdStick, "Hold the stick at this tilt (X Y, each -1..1) for the whole run")
        ->expected(2)
        ->check(CLI::Range(-1.0f, 1.0f));
    app.add_option("--bots", bots, "Bots spawned at match start; more than 25 grow the arena (default 25)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--pieces", pieces, "Pieces scattered at match start (default 200)")->check(CLI::Range(0, 1000000));
    app.add_option("--player-skin", playerSkin, "Put this skin on the player's fighter (a skin name of the catalogue)")
        ->check([](const std::string& name) {
            // A CLI11 check returns an empty string for a valid value and an error message
            // otherwise. The catalogue is loaded only when the option is given.
            for (const SkinCatalog::Skin& skin : SkinCatalog::Load().skins)
                if (skin.skinName == name) return std::string();
            return "no skin is called " + name;
        });
    app.add_option("--mode", mode, "Match mode of --endless and --autoplay runs (default ENDLESS)")
        ->check(CLI::IsMember({"ENDLESS", "TIME", "LEVEL", "SURVIVE"}));
    app.add_option("--lives-csv", livesCsv, "Write one line per fighter life (skin, skill, knock-outs, score...) at the end");
}

void MatchRun::Setup(engine::Scene& scene) {
    stats_ = std::make_unique<MatchStats>();
    // The statistics are attached by one route or the other, never both, or each event would be
    // counted twice.
    if (MatchReferee* referee = MatchReferee::Instance())
        referee->CountStatistics(*stats_);
    else
        stats_->Listen(scene.Events());
    started_ = std::chrono::steady_clock::now();
    if (!livesCsv.empty()) {
        engine::SceneObject& ledgerObject = scene.CreateObject("FighterLedger", nullptr, false);
        ledger_ = &ledgerObject.AddComponent<FighterLedger>();
        // Activated only after ledger_ is set; the preview and the pilot below likewise get their
        // fields before they are activated.
        ledgerObject.SetActive(true);
    }
    // The fighter puts on the saved skin each time it comes into the match.
    if (SaveManager* save = SaveManager::Instance(); save && !playerSkin.empty()) save->state.equippedSkinName = playerSkin;
    if (!openScreens.empty()) {
        engine::SceneObject& preview = scene.CreateObject("ScreenPreview", nullptr, false);
        preview.AddComponent<ScreenPreview>().names = ScreenPreview::Parse(openScreens);
        preview.SetActive(true);
    }
    // Must come before the next test, or a held stick without --endless would start no match.
    if (holdStick.size() == 2) endless = true;
    if (!endless && !autoplay) return;
    engine::SceneObject& starter = scene.CreateObject("FlowPilot", nullptr, false);
    auto& pilot = starter.AddComponent<FlowPilot>();
    pilot.autoplay = autoplay;
    pilot.passEveryScreen = autoplay;
    // Maps the option's spelling to the pilot's, which differs in case: "ENDLESS" becomes
    // "EndLess". A mode that matches no entry leaves the pilot's own default.
    const std::pair<const char*, const char*> modes[] = {
        {"TIME", "Time"}, {"ENDLESS", "EndLess"}, {"LEVEL", "Level"}, {"SURVIVE", "Survive"}};
    for (const auto& [name, model] : modes)
        if (mode == name) pilot.model = model;
    if (holdStick.size() == 2) {
        pilot.holdStick = true;
        pilot.heldStick = {holdStick[0], holdStick[1]};
    }
    starter.SetActive(true);
}

// Needs the scene still alive, as ledger_ is a plain pointer to one of its components and the
// match controller is read too. Without a Setup there is nothing to write and it succeeds. If one
// file fails the other is still tried, and the result is false.
bool MatchRun::Finish(uint64_t seed, double simSeconds) {
    if (!stats_) return true;
    MatchStats::RunInfo run;
    run.seed = seed;
    run.simSeconds = simSeconds;
    run.frames = engine::Time::Frame();
    // The steady clock is not moved by changes to the system time, so the duration cannot jump or
    // turn negative.
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    bool ok = true;
    if (!statsJson.empty()) {
        std::ofstream out(statsJson, std::ios::binary | std::ios::trunc);
        out << stats_->ToJson(run, GameManager::Instance) << "\n";
        // Closing before the test flushes the buffer, so a late failure such as a full disk is
        // noticed as well.
        out.close();
        if (!out) {
            engine::Log::Error("the statistics file cannot be written: " + statsJson);
            ok = false;
        }
    }
    if (ledger_ && !livesCsv.empty()) {
        std::ofstream out(livesCsv, std::ios::binary | std::ios::trunc);
        out << FighterLedger::ToCsv(ledger_->Close());
        out.close();
        if (!out) {
            engine::Log::Error("the fighter lives cannot be written: " + livesCsv);
            ok = false;
        }
    }
    return ok;
}

}  // namespace game
