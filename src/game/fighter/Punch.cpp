/*
 * Sorts a fist's trigger contacts by tag and resolves them against the fighter that owns the fist.
 * A body contact publishes a hit and then either deals damage or, if blocked, pushes the target; a
 * fist contact only pushes. The list of fighters already hit lasts until ResetList is called, so
 * one punch does not strike the same body repeatedly.
 */
#include "game/fighter/Punch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"

namespace game {

Cat* Punch::FistOwner(const engine::SceneObject& fist) {
    engine::SceneObject* root = fist.Ancestor(kOwnerGenerations);
    return root ? root->GetComponent<Cat>() : nullptr;
}

void Punch::OnCreate() { ownerCat = FistOwner(Object()); }

void Punch::OnTriggerEnter(engine::CircleCollider2D& other) {
    if (!ownerCat) return;
    engine::SceneObject& hit = other.Object();
    if (hit.CompareTag("Cat")) {
        engine::SceneObject* parent = hit.Parent();
        Cat* target = parent ? parent->GetComponent<Cat>() : nullptr;
        if (target) HitBody(*target);
    } else if (hit.CompareTag("Punch")) {
        if (Cat* other_cat = FistOwner(hit)) MeetFist(*other_cat);
    }
}

void Punch::HitBody(Cat& target) {
    if (target.vitals.isDead || &target == ownerCat) return;
    bool listed = std::find(collidedCatList.begin(), collidedCatList.end(), &target) != collidedCatList.end();
    // A spinning owner may hit a listed fighter again, which also adds that fighter to the list
    // once more.
    if (listed && !ownerCat->skillState.isSpinning) return;
    collidedCat = &target;
    ownerCat->punch.isMovingPunch = false;
    collidedCatList.push_back(&target);
    const bool blocked = target.skillState.isSpinning || target.skillState.hasArmor;
    const int damage = ownerCat->skillState.isInDoublePunchUltimate ? 2 : 1;
    // Blocked hits are published too, with the damage they would have dealt, so listeners must
    // look at the blocked flag.
    ownerCat->Events().Publish(HitLanded{ownerCat, &target, HitLanded::Source::Fist, damage, blocked,
                                         ownerCat->IsPlayer(), target.IsPlayer()});
    if (!blocked) {
        target.TakeDamage(ownerCat, ownerCat->catName, 1, damage);
        return;
    }
    if (target.skillState.hasArmor)
        for (engine::ParticleSystem* p : {target.armorHitParticle, target.armorHitParticle2})
            if (p) p->Play();
    // Reached only by blocked hits, as the damage branch has returned.
    target.StartPushEffect(ownerCat->Position(), ownerCat->vitals.bodySize, 1);
}

void Punch::MeetFist(Cat& other) {
    if (ownerCat->vitals.isDead || other.vitals.isDead || &other == ownerCat) return;
    ownerCat->punch.isMovingPunch = false;
    // Pushes the other fighter only; the owner is pushed when the other fist's own trigger runs
    // this with the roles swapped.
    other.StartPushEffect(ownerCat->Position(), ownerCat->vitals.bodySize, 1);
}

}  // namespace game
