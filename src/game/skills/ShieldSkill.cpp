/*
 * Holds the armour for ultimateArmorTime: it resizes and shifts the body collider, plays two
 * effects and stops them kFadeOutTime early. The flags and the collider go back only after that
 * last stretch.
 */
#include "game/skills/ShieldSkill.h"

#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {

engine::Task ShieldSkill::UltimateArmorCourutine() {
    const MatchTuning& tuning = cat_.Tuning();
    if (cat_.bodyCollider) {
        cat_.bodyCollider->SetRadius(tuning.armorBodyColliderRadius);
        cat_.bodyCollider->SetOffset(tuning.armorColliderOffsetValues);
    }
    SkillRig::Play(cat_.armorParticle);
    SkillRig::Play(cat_.armorParticle2);
    // A 5 s shield stops its effects after 4.4 s, while hasArmor holds for the remaining 0.6 s.
    co_await engine::WaitSeconds{tuning.ultimateArmorTime - kFadeOutTime};
    SkillRig::Stop(cat_.armorParticle);
    SkillRig::Stop(cat_.armorParticle2);
    co_await engine::WaitSeconds{kFadeOutTime};
    cat_.skillState.hasArmor = false;
    cat_.skillState.isPlayingUltimate = false;
    if (cat_.bodyCollider) {
        cat_.bodyCollider->SetRadius(cat_.bodyColliderDefaultRadius);
        cat_.bodyCollider->SetOffset({});
    }
}

}  // namespace game
