#include "game/skills/SelfBuffSkills.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;

engine::Task SelfBuffSkills::UltimateSpeedAnim() {
    GameManager* gm = GameManager::Instance;
    SkillRig::Play(cat_.sprintParticle);
    cat_.movementSpeedFactor = gm->ultimateSpeedFactor;
    co_await engine::WaitSeconds{gm->ultimateSpeedTime};
    cat_.movementSpeedFactor = 1;
    cat_.isPlayingUltimate = false;
    SkillRig::Stop(cat_.sprintParticle);
}

void SelfBuffSkills::UltimateHealthAnim() {
    GameManager* gm = GameManager::Instance;
    SkillRig::Play(cat_.healthRegenParticle);
    cat_.isPlayingHealthAnim = true;
    const float heal = gm->catMinHealth / static_cast<float>(gm->catStartHealthSlot) * kHealSlots;
    const float target = cat_.health + heal > cat_.maxHealth ? cat_.maxHealth : cat_.health + heal;
    Cat* cat = &cat_;
    healTween_.Kill();
    healTween_ = engine::Tweens::Float([cat] { return cat->health; }, [cat](float v) { cat->health = v; }, target,
                                       kHealTweenTime);
    healTween_.SetTarget(cat_);
    cat_.UpdateHealth();
    cat_.isPlayingHealthAnim = false;
    cat_.isPlayingUltimate = false;
}

engine::Task SelfBuffSkills::RageCourutine() {
    GameManager* gm = GameManager::Instance;
    SkillRig::PlayAllHandEffects(cat_);
    SkillRig::UltimateParticleSize(cat_);
    SkillRig::SetHandAnimators(cat_, false);
    rageTime_ = gm->rageDuration;
    if (cat_.IsPlayer()) SkillRig::DimAttackButton(lowAlphaColor_);
    cat_.punchAttackMultiplier = kRagePunchAttackMultiplier;
    cat_.punchBreakMultiplier = kRagePunchBreakMultiplier;
    while (rageTime_ > 0) {
        rageTime_ -= Time::Delta();
        cat_.Attack();
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds{kRageCleanUpDelay};
    cat_.punchAttackMultiplier = 1;
    cat_.punchBreakMultiplier = 1;
    cat_.isRaging = false;
    cat_.isPlayingUltimate = false;
    if (cat_.IsPlayer()) SkillRig::RestoreAttackButton(lowAlphaColor_);
    SkillRig::SetHandAnimators(cat_, true);
    SkillRig::IdleParticleSize(cat_);
    cat_.ChangeHandSide();
}

engine::Task SelfBuffSkills::SpinCourutine() {
    GameManager* gm = GameManager::Instance;
    SkillRig::SetHandAnimators(cat_, false);
    SkillRig::UltimateParticleSize(cat_);
    if (cat_.IsPlayer()) SkillRig::DimAttackButton(lowAlphaColor_);
    for (engine::CircleCollider2D* fist : {cat_.leftHandCollider, cat_.rightHandCollider})
        if (fist) fist->SetEnabled(true);
    SkillRig::PlayAllHandEffects(cat_);
    spinTime_ = gm->spinDuration;
    SkillRig::SetLocalPosition(cat_.handRightBone, cat_.rightHandPos);
    SkillRig::SetLocalPosition(cat_.handLeftBone, cat_.leftHandPos);
    if (cat_.body) tempRotation_ = cat_.body->LocalEulerAngles();
    while (spinTime_ > 0) {
        const float dt = Time::Delta();
        spinTime_ -= dt;
        tempRotation_.z += dt * gm->spinSpeed;
        if (cat_.body) cat_.body->SetLocalEulerAngles(tempRotation_);
        cat_.spinMovementSpeed = cat_.movementSpeed * kSpinSpeedBoost;
        co_await engine::NextFrame();
    }
    SkillRig::FistsToRest(cat_);
    for (engine::CircleCollider2D* fist : {cat_.leftHandCollider, cat_.rightHandCollider})
        if (fist) fist->SetEnabled(false);
    cat_.isSpinning = false;
    cat_.isPlayingUltimate = false;
    cat_.ChangeHandSide();
    if (cat_.IsPlayer()) SkillRig::RestoreAttackButton(lowAlphaColor_);
    SkillRig::SetHandAnimators(cat_, true);
    SkillRig::IdleParticleSize(cat_);
}

void SelfBuffSkills::Reset() { healTween_.Kill(); }

}  // namespace game
