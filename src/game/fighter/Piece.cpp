#include "game/fighter/Piece.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterMath.h"
#include "game/tuning/MatchTuning.h"
#include "game/fighter/FighterEvents.h"

namespace game {

void Piece::OnCreate() {
    sprt = GetComponent<engine::SpriteRenderer>();
    if (!sprt) sprt = Object().GetComponentInChildren<engine::SpriteRenderer>(true);
    rgbd = GetComponent<engine::RigidBody2D>();
    if (sprt) gemSize_ = sprt->size;
    visibilityCheck_ = static_cast<int>(pulsePhase * 12);
}

void Piece::Pulse() {
    if (!sprt) return;
    if (--visibilityCheck_ <= 0) {
        visibilityCheck_ = 12;
        onScreen_ = sprt->IsVisible();
    }
    if (!onScreen_ || pulsePeriod <= 0) return;
    float wave = std::sin(static_cast<float>(engine::Time::Now()) / pulsePeriod * 2 * engine::kPi + pulsePhase * 2 * engine::kPi);
    sprt->size = gemSize_ * (1 + pulseAmplitude * wave);
}

void Piece::OnDisable() {
    if (AIManager* ai = AIManager::Instance) ai->PiecesChanged();
}

void Piece::OnEnable() {
    if (AIManager* ai = AIManager::Instance) ai->PiecesChanged();
    moving_ = false;
    if (!rgbd) return;
    rgbd->SetVelocity({});
    rgbd->SetBodyType(engine::RigidBody2D::Type::Static);
}

bool Piece::isHitBorder() const {
    static const MatchTuning none;
    const MatchTuning& tuning = tuning_ ? *tuning_ : none;
    return FighterMath::OutsideBounds(Object().Position().xy(), tuning.min_x_position, tuning.max_x_position,
                                      tuning.min_y_position, tuning.max_y_position);
}

void Piece::OnUpdate() {
    timer += engine::Time::Delta();
    Pulse();
    if (timer > kRecycleAge && !(sprt && sprt->IsVisible())) {
        timer = 0;
        if (PoolManager* pool = PoolManager::Instance) pool->Despawn(Object());
        return;
    }
    if (!moving_ || !rgbd) return;
    if (isHitBorder()) rgbd->SetVelocity({});
    if (rgbd->Velocity().Length() < kRestSpeed) {
        rgbd->SetVelocity({});
        rgbd->SetBodyType(engine::RigidBody2D::Type::Static);
        moving_ = false;
    }
}

void Piece::Fling(engine::Vec2 force) {
    if (!rgbd) return;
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
    timer = 0;
    eater->gainScore(kPickupSize, false, false, false, 1);
    eater->GainUltimateValue();
    eater->Events().Publish(PieceEaten{eater, eater->IsPlayer()});
    if (PoolManager* pool = PoolManager::Instance) pool->Despawn(Object());
}

}  // namespace game
