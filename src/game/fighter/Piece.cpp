/*
 * Runs a pooled collectible through lying still, being flung, and being eaten or recycled.
 * OnUpdate ages and pulses the piece, puts it away once it is old and unseen, ends a finished
 * fling, and then offers a still piece to its keeper. While the keeper holds it the age is counted
 * there, and waking writes the age and visibility count back through Resume. Code that flings,
 * eats or disables the piece therefore wakes it first.
 */
#include "game/fighter/Piece.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/RestingPieces.h"
#include "game/tuning/MatchTuning.h"

namespace game {

void Piece::OnCreate() {
    sprt = GetComponent<engine::SpriteRenderer>();
    if (!sprt) sprt = Object().GetComponentInChildren<engine::SpriteRenderer>(true);
    rgbd = GetComponent<engine::RigidBody2D>();
    if (sprt) gemSize_ = sprt->size;
    visibilityCheck_ = static_cast<int>(pulsePhase * kVisibilityInterval);
    if (engine::SceneObject* parent = Object().Parent()) keeper_ = parent->GetComponent<RestingPieces>();
    physics_ = GetScene().GetSystem<engine::PhysicsWorld>();
}

float Piece::Age() const { return Resting() && keeper_ ? keeper_->AgeOf(*this) : age_; }

// Gives the count that single steps would have left. A count of 5 becomes 2 after 3 frames; after
// 5 frames the look has happened and it is 12 again, after 6 it is 11.
int Piece::CountDownAfter(int count, int64_t frames) {
    if (frames <= 0) return count;
    // A count at zero or below looks on the next frame, as a count of one does.
    const int64_t first = count < 1 ? 1 : count;
    if (frames < first) return static_cast<int>(first - frames);
    return static_cast<int>(kVisibilityInterval - (frames - first) % kVisibilityInterval);
}

void Piece::Resume(float age, int64_t framesAway, int64_t accountedFrame) {
    age_ = age;
    visibilityCheck_ = CountDownAfter(visibilityCheck_, framesAway);
    accountedFrame_ = accountedFrame;
    SetResting(false);
}

void Piece::WakeFromRest() {
    if (Resting() && keeper_) keeper_->Wake(*this);
}

void Piece::Pulse() {
    if (!sprt) return;
    if (--visibilityCheck_ <= 0) {
        visibilityCheck_ = kVisibilityInterval;
        onScreen_ = sprt->IsVisible();
    }
    if (!onScreen_ || pulsePeriod <= 0) return;
    float wave = std::sin(static_cast<float>(engine::Time::Now()) / pulsePeriod * 2 * engine::kPi + pulsePhase * 2 * engine::kPi);
    // Scales the size stored at creation, so the pulse does not drift; an amplitude of 0.12 keeps
    // it between 0.88 and 1.12 times that size.
    sprt->size = gemSize_ * (1 + pulseAmplitude * wave);
}

void Piece::OnDisable() {
    // The keeper holds plain pointers to its resting pieces, so a disabled piece has to leave its
    // lists.
    WakeFromRest();
    if (AIManager* ai = AIManager::Instance) ai->PiecesChanged();
}

void Piece::OnEnable() {
    if (AIManager* ai = AIManager::Instance) ai->PiecesChanged();
    // Clears what an earlier use of the same object left behind: a fling cut short must not carry
    // on after a respawn.
    moving_ = false;
    accountedFrame_ = -1;
    if (!rgbd) return;
    rgbd->SetVelocity({});
    rgbd->SetBodyType(engine::RigidBody2D::Type::Static);
}

bool Piece::isHitBorder() const {
    // Default bounds for a piece that was never given a tuning.
    static const MatchTuning none;
    const MatchTuning& tuning = tuning_ ? *tuning_ : none;
    return FighterMath::OutsideBounds(Object().Position().xy(), tuning.min_x_position, tuning.max_x_position,
                                      tuning.min_y_position, tuning.max_y_position);
}

void Piece::OnUpdate() {
    // A piece woken after its keeper ran this frame has had this frame counted already.
    if (accountedFrame_ != engine::Time::Frame()) {
        age_ += engine::Time::Delta();
        Pulse();
    }
    // An old piece that is still visible stays and is tested again at each update, so it goes only
    // once out of sight.
    if (age_ > kRecycleAge && !(sprt && sprt->IsVisible())) {
        // OnEnable does not touch the age, so without this reset the reused object would come back
        // already expired.
        age_ = 0;
        if (PoolManager* pool = PoolManager::Instance) pool->Despawn(Object());
        return;
    }
    if (moving_ && rgbd) {
        if (isHitBorder()) rgbd->SetVelocity({});
        // Before a physics step has applied the push the body has not started to move: it is not at rest.
        if (FlingApplied() && rgbd->Velocity().Length() < kRestSpeed) {
            rgbd->SetVelocity({});
            rgbd->SetBodyType(engine::RigidBody2D::Type::Static);
            moving_ = false;
        }
    }
    // The keeper may decline, for instance near the view; the piece then stays awake and asks
    // again at its next update.
    if (!moving_ && keeper_) keeper_->Rest(*this);
}

bool Piece::FlingApplied() const { return !physics_ || physics_->StepCount() != flungAtStep_; }

void Piece::Fling(engine::Vec2 force) {
    if (!rgbd) return;
    // FlingApplied compares against this count, so a piece whose push has not yet been through a
    // physics step is not taken for one that has stopped.
    flungAtStep_ = physics_ ? physics_->StepCount() : 0;
    WakeFromRest();
    if (PoolManager* pool = PoolManager::Instance) pool->PieceMoves(Object());
    rgbd->SetBodyType(engine::RigidBody2D::Type::Dynamic);
    rgbd->AddForce(force);
    moving_ = true;
}

void Piece::OnTriggerEnter(engine::CircleCollider2D& other) {
    if (!other.Object().CompareTag("Cat") || !Object().ActiveInHierarchy()) return;
    engine::SceneObject* parent = other.Object().Parent();
    Cat* eater = parent ? parent->GetComponent<Cat>() : nullptr;
    if (!eater || eater->vitals.isDead) return;
    collidedNinja = eater;
    // Must come before the age is cleared: waking copies the keeper's age into age_ and would
    // overwrite the zero.
    WakeFromRest();
    age_ = 0;
    eater->gainScore(kPickupSize, false, false, false, 1);
    eater->GainUltimateValue();
    eater->Events().Publish(PieceEaten{eater, eater->IsPlayer()});
    if (PoolManager* pool = PoolManager::Instance) pool->Despawn(Object());
}

}  // namespace game
