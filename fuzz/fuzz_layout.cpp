// The screen layout reader (assets/layouts/*.json): the layout is loaded as the flows load theirs,
// built under a canvas, shown and run for a few frames, and its primary button pressed.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/match/screens/LayoutLoader.h"

namespace {

// A copy of the game's assets folder (links to its parts) whose layouts folder holds the input alone.
std::filesystem::path FuzzAssets() {
    const auto assets = fuzz::Scratch() / "assets";
    std::filesystem::create_directories(assets / "layouts");
    for (const auto& entry : std::filesystem::directory_iterator(ARENA_SOURCE_ASSETS))
        if (entry.path().filename() != "layouts" && !std::filesystem::exists(assets / entry.path().filename()))
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::filesystem::path assets = FuzzAssets();
    fuzz::WriteFile(assets / "layouts" / "fuzz.json", fuzz::Text(data, size));
    engine::Resources::SetAssetsDir(assets);
    engine::Scene scene;
    auto& canvas = engine::ui::Canvas::Create(scene);
    int pressed = 0;
    game::ScreenLayout screen = game::LayoutLoader::Load(canvas.Object(), "fuzz", {{"Ok", [&pressed] { ++pressed; }}});
    screen.root->SetActive(true);
    for (int frame = 0; frame < 3; ++frame) scene.Tick(1.0f / 60);
    if (screen.primary) screen.primary->Press();
    scene.Tick(1.0f / 60);
    return 0;
}
