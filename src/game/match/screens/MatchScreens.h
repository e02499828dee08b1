#pragma once
// Builds the match's in-match HUD and the toast on the canvas and hands every part to the match
// controller that drives them. The flows build their own screens (MatchFlows, MenuFlows).
#include <cstddef>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace game {

class GameManager;
class SkinCatalog;
class SkinController;

class MatchScreens {
public:
    // Builds the in-match HUD under `canvas` and sets the controller's references to it (the menus and
    // the skin screen are built by their flows, MenuFlows).
    static void Build(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog);
    // The toast, built last so that it shows over every screen.
    static void BuildToast(engine::ui::Canvas& canvas, GameManager& gm);

private:
    static void BuildHud(engine::SceneObject& root, GameManager& gm);
};

}  // namespace game
