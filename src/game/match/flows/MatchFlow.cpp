/*
 * Fetches the match controller anew on each call and keeps a flow's loaded layout in `screen`.
 */
#include "game/match/flows/MatchFlow.h"

#include "game/match/GameManager.h"

namespace game {

GameManager* MatchFlow::Gm() { return GameManager::Instance; }

void MatchFlow::Load(engine::SceneObject& canvasRoot, std::string_view name, const LayoutLoader::Actions& actions) {
    screen = LayoutLoader::Load(canvasRoot, name, actions);
}

}  // namespace game
