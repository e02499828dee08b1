/*
 * Gives the four match flows their objects and screens, then switches them on one by one; a flow
 * added here needs its place in the draw order.
 */
#include "game/match/flows/MatchFlows.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/ResultsFlow.h"

namespace game {

template <class Flow>
Flow& MatchFlows::Add(engine::SceneObject& flows, engine::SceneObject& canvasRoot, const char* name) {
    // Created inactive, so the flow's screen is already loaded when SetActive lets its life cycle
    // start.
    engine::SceneObject& object = flows.GetScene().CreateObject(name, &flows, false);
    Flow& flow = object.AddComponent<Flow>();
    flow.BuildScreen(canvasRoot);
    object.SetActive(true);
    return flow;
}

void MatchFlows::Build(engine::Scene& scene, engine::SceneObject& canvasRoot) {
    engine::SceneObject& flows = scene.CreateObject("Flows");
    Add<MatchStartFlow>(flows, canvasRoot, "MatchStartFlow");
    Add<ResultsFlow>(flows, canvasRoot, "ResultsFlow");
    Add<LotteryFlow>(flows, canvasRoot, "LotteryFlow");
    Add<DeathFlow>(flows, canvasRoot, "DeathFlow");
}

}  // namespace game
