#include "game/GameApp.h"

#include <CLI/CLI.hpp>

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

int GameApp::Main(int argc, char** argv) {
    CLI::App app{"Cat Arena: a top-down arena brawler"};
    engine::AppOptions options;
    options.Register(app);
    CLI11_PARSE(app, argc, argv);
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Scene scene;
    float seconds = options.seconds.value_or(1.0f);
    for (float t = 0; t < seconds; t += 1.0f / 60) scene.Tick(1.0f / 60);
    return 0;
}

}  // namespace game
