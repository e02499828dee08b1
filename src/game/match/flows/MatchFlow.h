#pragma once
// Base of the match flows. A flow is one component on its own object under "Flows" that owns its
// screen: the scene assembly calls BuildScreen once with the canvas, the flow loads its layout there
// with its own button handlers and keeps the ScreenLayout the loader hands back. Flows reach the match
// controller through GameManager::Instance and each other through FlowEvents or a flow's Instance.
#include <string_view>

#include "engine/core/Component.h"
#include "game/match/screens/LayoutLoader.h"
#include "game/match/screens/ScreenLayout.h"

namespace game {

class GameManager;

class MatchFlow : public engine::Component {
public:
    ScreenLayout screen;

    virtual void BuildScreen(engine::SceneObject& canvasRoot) = 0;

protected:
    // The match controller; flows only run inside a match scene, where it exists.
    static GameManager* Gm();
    // Loads the layout `name` under the canvas into `screen`.
    void Load(engine::SceneObject& canvasRoot, std::string_view name, const LayoutLoader::Actions& actions);
};

}  // namespace game
