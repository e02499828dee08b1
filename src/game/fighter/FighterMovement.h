#pragma once
// The one writer of a fighter's body velocity: every frame, after the fighter's controller has run,
// it applies the steering the controller wrote (Steering.h); a fighter that stops at once (knock-out,
// lost connection) stops through it too. A frame without new steering leaves the body as it is.
#include "engine/core/Component.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class Cat;

class FighterMovement : public engine::Component {
public:
    void OnCreate() override;
    void OnUpdate() override;
    // Zero velocity now, and no pending steering.
    void Stop();

private:
    Cat* cat_ = nullptr;
    engine::RigidBody2D* body_ = nullptr;
};

}  // namespace game
