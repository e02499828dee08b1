#include "game/skills/ShieldSkill.h"

#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/skills/SkillRig.h"

namespace game {

engine::Task ShieldSkill::UltimateArmorCourutine() {
    GameManager* gm = GameManager::Instance;
    if (cat_.bodyCollider) {
        cat_.bodyCollider->SetRadius(gm->tuning.armorBodyColliderRadius);
        cat_.bodyCollider->SetOffset(gm->tuning.armorColliderOffsetValues);
    }
    SkillRig::Play(cat_.armorParticle);
    SkillRig::Play(cat_.armorParticle2);
    co_await engine::WaitSeconds{gm->tuning.ultimateArmorTime - kFadeOutTime};
    SkillRig::Stop(cat_.armorParticle);
    SkillRig::Stop(cat_.armorParticle2);
    co_await engine::WaitSeconds{kFadeOutTime};
    cat_.hasArmor = false;
    cat_.isPlayingUltimate = false;
    if (cat_.bodyCollider) {
        cat_.bodyCollider->SetRadius(cat_.bodyColliderDefaultRadius);
        cat_.bodyCollider->SetOffset({});
    }
}

}  // namespace game
