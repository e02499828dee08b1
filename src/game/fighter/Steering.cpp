/*
 * Keeps a controller's latest steering and gives its velocity to a body once per write, at once
 * when appliedTo is set, otherwise when ApplyTo is called.
 */
#include "game/fighter/Steering.h"

#include "engine/physics/RigidBody2D.h"

namespace game {

void Steering::Steer(engine::Vec2 newDirection, engine::Vec2 newLastDirection, engine::Vec2 newVelocity) {
    direction = newDirection;
    lastDirection = newLastDirection;
    velocity = newVelocity;
    fresh = true;
    if (appliedTo) ApplyTo(appliedTo);
}

void Steering::ApplyTo(engine::RigidBody2D* body) {
    if (!fresh) return;
    fresh = false;
    if (body) body->SetVelocity(velocity);
}

}  // namespace game
