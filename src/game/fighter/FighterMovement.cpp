/*
 * Carries the steering held by the Cat to its rigid body: once per update at first, then, after
 * ApplySteering, through the appliedTo link while this component rests. Disabling or destroying it
 * clears that link.
 */
#include "game/fighter/FighterMovement.h"

#include "engine/physics/RigidBody2D.h"
#include "game/fighter/Cat.h"

namespace game {

void FighterMovement::OnCreate() {
    cat_ = GetComponent<Cat>();
    body_ = GetComponent<engine::RigidBody2D>();
}

// Steering written while the movement was switched off is applied at its next update, as before.
void FighterMovement::OnEnable() { SetResting(false); }

void FighterMovement::OnUpdate() {
    if (cat_) cat_->steering.ApplyTo(body_);
}

void FighterMovement::OnDisable() {
    if (cat_) cat_->steering.appliedTo = nullptr;
}

void FighterMovement::OnDestroy() {
    if (cat_) cat_->steering.appliedTo = nullptr;
}

void FighterMovement::ApplySteering() {
    if (!cat_ || !IsActiveAndEnabled()) return;
    cat_->steering.ApplyTo(body_);
    if (!body_) return;
    // Reached only with a body present: resting ends the per-frame path, so without this link
    // later steering would not arrive.
    cat_->steering.appliedTo = body_;
    SetResting(true);
}

void FighterMovement::Stop() {
    if (cat_) {
        cat_->steering.Reset(cat_->steering.direction, cat_->steering.lastDirection, {});
        cat_->steering.fresh = false;
    }
    if (body_) body_->SetVelocity({});
}

}  // namespace game
