#pragma once
// Builds the match's UI on one canvas: the first-play screen, the home screen with the last and best
// results, the in-match HUD, the skins screen with one card per skin and the toast, and hands every
// part to the match controller that drives them. The flows build their own screens (MatchFlows).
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
    // Builds the screens under `canvas` and sets the controller's screen references. The skin cards are
    // children of the controller's skinsParent, in catalog order.
    static void Build(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog);
    // The toast, built last so that it shows over every screen.
    static void BuildToast(engine::ui::Canvas& canvas, GameManager& gm);

private:
    static void BuildFirstPlay(engine::SceneObject& root, GameManager& gm);
    static void BuildHome(engine::SceneObject& root, GameManager& gm);
    static void BuildResults(engine::SceneObject& home, GameManager& gm);
    static void BuildHomeButtons(engine::SceneObject& home, GameManager& gm);
    static void BuildSocialButtons(engine::SceneObject& parent, GameManager& gm, float x, float y);
    static void BuildHud(engine::SceneObject& root, GameManager& gm);
    static void BuildSkins(engine::SceneObject& root, GameManager& gm, const SkinCatalog& catalog);
    static void BuildCard(engine::SceneObject& strip, const SkinCatalog& catalog, std::size_t index);
    static void BuildColorPanel(engine::SceneObject& card, SkinController& skin);
};

}  // namespace game
