/*
 * Turns trigger contacts of the shock wave into hits on rival fighters. Enabling the object starts
 * a new wave with an empty hit list, and each contact is filtered, recorded, published as an event
 * and then resolved as a push or as damage.
 */
#include "game/skills/GroundAttackCollider.h"

#include <algorithm>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"

namespace game {

void GroundAttackCollider::OnCreate() {
    // The owner is looked up on the direct parent only; without one, contacts are ignored.
    if (auto* parent = Object().Parent()) ownerCat = parent->GetComponent<Cat>();
}

void GroundAttackCollider::OnEnable() { collidedCatList.clear(); }

bool GroundAttackCollider::AlreadyHit(const Cat& cat) const {
    return std::find(collidedCatList.begin(), collidedCatList.end(), &cat) != collidedCatList.end();
}

void GroundAttackCollider::OnTriggerEnter(engine::CircleCollider2D& other) {
    if (!ownerCat || !other.Object().CompareTag("Cat")) return;
    auto* parent = other.Object().Parent();
    // The collider sits on a child object, so the fighter is found on its parent.
    collidedCat = parent ? parent->GetComponent<Cat>() : nullptr;
    if (!collidedCat || collidedCat->vitals.isDead || collidedCat == ownerCat || AlreadyHit(*collidedCat)) return;

    ownerCat->punch.isMovingPunch = false;
    collidedCatList.push_back(collidedCat);
    const bool blocked = collidedCat->skillState.isSpinning || collidedCat->skillState.hasArmor;
    // Published before the push or damage is applied. The event carries the full damage even for a
    // blocked hit, so listeners have to check the blocked flag.
    ownerCat->Events().Publish(HitLanded{ownerCat, collidedCat, HitLanded::Source::ShockWave, kDamageConstant,
                                         blocked, ownerCat->IsPlayer(), collidedCat->IsPlayer()});
    if (blocked) {
        if (collidedCat->skillState.hasArmor) {
            if (collidedCat->armorHitParticle) collidedCat->armorHitParticle->Play();
            if (collidedCat->armorHitParticle2) collidedCat->armorHitParticle2->Play();
        }
        collidedCat->StartPushEffect(ownerCat->Position(), ownerCat->vitals.bodySize, 1);
        return;
    }
    collidedCat->TakeDamage(ownerCat, ownerCat->catName, kPushConstant, kDamageConstant);
}

}  // namespace game
