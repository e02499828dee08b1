#pragma once
// The engine demo (--demo): a corner of an arena with skinned cats that run and punch, bobbing pieces,
// particle effects, world texts, a match-style HUD and the on-screen controls.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class DemoCat;

class DemoScene {
public:
    static void Build(engine::Scene& scene);

private:
    struct Fighter {
        const char* name;
        const char* skin;
        engine::Color color;
        engine::Vec2 center;
        float pathRadius, angularSpeed, angle, punchInterval;
        int healthSlots;
        bool leader;
    };
    static engine::Camera& BuildCamera(engine::Scene& scene);
    static void BuildArena(engine::Scene& scene);
    static void BuildPieces(engine::Scene& scene);
    static DemoCat& BuildFighter(engine::Scene& scene, const Fighter& f, engine::Camera& camera);
    static void BuildFists(engine::Scene& scene, engine::SceneObject& skeleton, DemoCat& cat, engine::Color color);
    static engine::SceneObject& BuildHud(engine::Scene& scene, const Fighter& f);
    static void BuildCrown(engine::Scene& scene, engine::SceneObject& hud, float nameHalfWidth);
    static void BuildEffects(engine::Scene& scene, DemoCat& ninja, DemoCat& runner);
};

}  // namespace game
