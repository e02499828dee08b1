#pragma once
// Creates the match flows under one "Flows" object and lets each build its screen on the canvas, in
// draw order (later screens draw over earlier ones).
namespace engine {
class SceneObject;
class Scene;
}  // namespace engine

namespace game {

class MatchFlows {
public:
    static void Build(engine::Scene& scene, engine::SceneObject& canvasRoot);

private:
    template <class Flow>
    static Flow& Add(engine::SceneObject& flows, engine::SceneObject& canvasRoot, const char* name);
};

}  // namespace game
