#include "game/fighter/FighterMovement.h"

#include "engine/physics/RigidBody2D.h"
#include "game/fighter/Cat.h"

namespace game {

void FighterMovement::OnCreate() {
    cat_ = GetComponent<Cat>();
    body_ = GetComponent<engine::RigidBody2D>();
}

void FighterMovement::OnUpdate() {
    if (!cat_ || !cat_->steering.fresh) return;
    cat_->steering.fresh = false;
    if (body_) body_->SetVelocity(cat_->steering.velocity);
}

void FighterMovement::Stop() {
    if (cat_) cat_->steering.Steer(cat_->steering.direction, cat_->steering.lastDirection, {});
    if (cat_) cat_->steering.fresh = false;
    if (body_) body_->SetVelocity({});
}

}  // namespace game
