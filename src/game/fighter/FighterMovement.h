#pragma once
// The one writer of a fighter's body velocity: every frame, after the fighter's controller has run,
// it applies the steering the controller wrote (Steering.h); a fighter that stops at once (knock-out,
// lost connection) stops through it too. A frame without new steering leaves the body as it is.
// A controller that steers in its own update, right before this component's place in the frame (the
// brain), asks for its steering to be applied at once (ApplySteering): from then on each steering it
// writes reaches the body as it is written and the movement leaves the frame, until it is switched off.
#include "engine/core/Component.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class Cat;

class FighterMovement : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Applies fresh steering now, as this component's update would, if it runs; later steering then
    // reaches the body as it is written.
    void ApplySteering();
    // Zero velocity now, and no pending steering.
    void Stop();

private:
    Cat* cat_ = nullptr;
    engine::RigidBody2D* body_ = nullptr;
};

}  // namespace game
