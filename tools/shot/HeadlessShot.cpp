/*
 * Runs the real match scene for a set time with the calling tool's trigger object in it. The
 * constructor registers the engine's options, the tool adds its own, and Parse fills them all. Run
 * comes last, since it turns the parsed values into the engine's settings.
 */
#include "shot/HeadlessShot.h"

#include <exception>
#include <iostream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/MatchScene.h"
#include "platform/Platform.h"

HeadlessShot::HeadlessShot(std::string tool, std::string description)
    : cli(std::move(description)), tool_(std::move(tool)) {
    options_.Register(cli);
}

std::optional<int> HeadlessShot::Parse(int argc, char** argv) {
    cli.add_flag("--windowed", windowed_, "Open a window instead of running headless");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

int HeadlessShot::Run(float seconds, const std::function<void(engine::Scene&)>& prepare, const Trigger& trigger) {
    options_.headless = !windowed_;
    options_.seconds = seconds;
    try {
        engine::Application app(options_);
        int code = app.Run([&](engine::Scene& scene) {
            // Installed before Build, so that objects created with the scene already find the
            // services.
            if (desktopServices) platform::Platform::InstallDesktop(app.Headless());
            game::MatchScene::Build(scene);
            if (prepare) prepare(scene);
            match.Setup(scene);
            // Kept inactive while its components are added, so their fields are set before the
            // first update.
            engine::SceneObject& object = scene.CreateObject(trigger.name, nullptr, false);
            trigger.build(object);
            object.SetActive(true);
        });
        match.Finish(engine::Random::CurrentSeed(), app.RunTime());
        if (desktopServices) platform::Platform::Reset();
        return code;
    } catch (const std::exception& e) {
        std::cerr << tool_ << " stopped: " << e.what() << "\n";
        return 1;
    }
}
