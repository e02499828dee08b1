#pragma once
// The steering of a fighter for one frame, written by its controller (the player's input component,
// driven by the stick or the autopilot, or the bot brain) and applied by the fighter's movement
// component, the only code that sets the fighter's body velocity: in its own update, or at once when
// the movement has handed the body over for a controller that steers right before the movement's place
// in the frame (FighterMovement::ApplySteering).
#include "engine/core/Math.h"

namespace engine {
class RigidBody2D;
}

namespace game {

struct Steering {
    engine::Vec2 direction{};      // current heading, unit length or zero
    engine::Vec2 lastDirection{};  // facing: the last non-zero heading
    engine::Vec2 velocity{};       // what the body should move at
    bool fresh = false;            // written since the body was last given it
    // The body that gets each steering as it is written, or none (the movement applies it).
    engine::RigidBody2D* appliedTo = nullptr;

    void Steer(engine::Vec2 newDirection, engine::Vec2 newLastDirection, engine::Vec2 newVelocity);
    // The controller's values after it was reset (enabled); nothing new for the body to apply.
    void Reset(engine::Vec2 newDirection, engine::Vec2 newLastDirection, engine::Vec2 newVelocity) {
        direction = newDirection;
        lastDirection = newLastDirection;
        velocity = newVelocity;
    }
    // Gives the body the fresh velocity, if any.
    void ApplyTo(engine::RigidBody2D* body);
};

}  // namespace game
