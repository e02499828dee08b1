#pragma once
// A demo fighter: runs round a circle with the "run" animation, throws alternating punches (the fist
// flies forward with a trail, a "POW" pops at the end and the camera shakes), and keeps its name,
// health bar and crown upright above it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class ParticleSystem;
class SceneObject;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class DemoCat : public engine::Component {
public:
    engine::Vec2 center{};
    float pathRadius = 3;
    float angularSpeed = 0.6f;  // radians per second; 0 stands still
    float angle = 0;            // radians along the circle
    float punchInterval = 0.7f;
    float punchReach = 1.1f;

    engine::SkeletonAnimation* skeleton = nullptr;
    engine::SceneObject* fists[2] = {nullptr, nullptr};
    engine::ParticleSystem* trails[2] = {nullptr, nullptr};
    engine::SkeletonAnimation* pow = nullptr;  // played where a punch ends
    engine::SceneObject* hud = nullptr;        // name, health bar, crown: follows without turning
    engine::Camera* shakeCamera = nullptr;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    engine::Task PunchLoop();
    engine::Task Punch(int side);
    void Shake();

    engine::Vec3 rest_[2];
};

}  // namespace game
