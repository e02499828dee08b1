/*
 * Builds the menus in two passes. BuildScreens makes the menus and skin flows and loads both
 * screens while their objects are inactive, then activates them; BuildPopups finds the same flows
 * through their Instance and adds the popups and the pause flow. Calling BuildPopups first would
 * skip the menu popups, since MenusFlow claims its instance in OnCreate.
 */
#include "game/match/flows/MenuFlows.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/PauseFlow.h"
#include "game/match/flows/SkinScreenFlow.h"

namespace game {

namespace {

engine::SceneObject& Holder(engine::Scene& scene) {
    // Reuses the holder of the first pass, so both passes share one object.
    if (engine::SceneObject* holder = scene.FindAny("MenuFlows")) return *holder;
    return scene.CreateObject("MenuFlows");
}

template <class Flow>
Flow& Add(engine::SceneObject& holder, const char* name) {
    engine::SceneObject& object = holder.GetScene().CreateObject(name, &holder, false);
    return object.AddComponent<Flow>();
}

}  // namespace

void MenuFlows::BuildScreens(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog) {
    engine::SceneObject& holder = Holder(canvas.GetScene());
    auto& menus = Add<MenusFlow>(holder, "MenusFlow");
    menus.BuildHome(canvas.Object(), gm);
    auto& skins = Add<SkinScreenFlow>(holder, "SkinScreenFlow");
    skins.BuildSkins(canvas.Object(), gm, catalog);
    menus.Object().SetActive(true);
    skins.Object().SetActive(true);
}

void MenuFlows::BuildPopups(engine::ui::Canvas& canvas, GameManager& gm) {
    if (MenusFlow* menus = MenusFlow::Instance()) menus->BuildPopups(canvas.Object(), gm);
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->BuildPopups(canvas.Object(), gm);
    auto& pause = Add<PauseFlow>(Holder(canvas.GetScene()), "PauseFlow");
    pause.BuildScreen(canvas.Object());
    pause.Object().SetActive(true);
}

}  // namespace game
