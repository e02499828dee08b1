/*
 * Turns the command line into one run of the program and the outcome into an exit code. The option
 * holders register with the parser first; after parsing, the replay adjusts the engine options
 * before the application is made from them. The start callback then builds either the demo or the
 * match, and the replay and the run are finished once the loop ends.
 */
#include "game/GameApp.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "game/demo/DemoScene.h"
#include "game/MatchScene.h"
#include "game/match/MatchReplay.h"
#include "game/match/MatchRun.h"
#include "platform/Platform.h"

namespace game {

int GameApp::Main(int argc, char** argv, const std::function<void(engine::Application&)>& started) {
    CLI::App cli{"Cat Arena: a top-down arena brawler"};
    engine::AppOptions options;
    options.Register(cli);
    bool demo = false;
    cli.add_flag("--demo", demo, "Show the engine demo scene (shapes, text, particles, animation, UI)");
    MatchRun run;
    run.AddOptions(cli);
    std::vector<std::string> notifications;
    cli.add_option("--notify", notifications, "Deliver this text as a push notification at start (repeatable)");
    MatchReplay replay;
    replay.AddOptions(cli);
    replay.Exclude(cli);
    // Returns from Main on a parse error or a help request, so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);
    if (!options.font.empty()) engine::Font::SetDefaultPath(options.font);
    if (!engine::Font::Default()) return 1;  // the reason is logged; a game without text cannot be played
    try {
        replay.Prepare(options);
        engine::Application app(options);
        int code = app.Run([demo, &run, &app, &notifications, &replay, &started](engine::Scene& scene) {
            platform::Platform::InstallDesktop(replay.HeadlessServices(app.Headless()), notifications);
            if (demo) {
                DemoScene::Build(scene);
                return;
            }
            replay.Start(app);
            MatchScene::Build(scene, {run.bots, run.pieces});
            run.Setup(scene);
            if (started) started(app);
        });
        // Finish stands first in the condition so that it runs whatever the code is. A failure
        // turns 0 into 1, while a non-zero code from the application is kept.
        if (!replay.Finish() && code == 0) code = 1;
        if (!run.Finish(engine::Random::CurrentSeed(), app.RunTime()) && code == 0) code = 1;
        return code;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Cat Arena stopped: ") + e.what());
        return 1;
    }
}

}  // namespace game
