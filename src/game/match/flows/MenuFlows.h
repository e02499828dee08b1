#pragma once
// Creates the menu flows (menus, skin screen, pause) under one "MenuFlows" object. The home screens
// and the skin cards are built before the match controller's creation, which fills them and builds its
// skin lists from the cards; the popups after the match flows, so they draw over the end screens.
namespace engine {
class SceneObject;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace game {

class GameManager;
class SkinCatalog;

class MenuFlows {
public:
    static void BuildScreens(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog);
    static void BuildPopups(engine::ui::Canvas& canvas, GameManager& gm);
};

}  // namespace game
