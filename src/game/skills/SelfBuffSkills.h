#pragma once
// The four skills that act on the firing fighter itself: the sprint, the instant heal, the rage of
// automatic back-to-back punches and the spin with both fists out.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/skills/SkillEffectsPrefab.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Cat;
class SkillRig;

class SelfBuffSkills {
public:
    // Punch flight and break scaled while raging.
    static constexpr float kRagePunchAttackMultiplier = 0.25f;
    static constexpr float kRagePunchBreakMultiplier = 0.3f;
    static constexpr float kRageCleanUpDelay = 0.25f;
    static constexpr float kHealSlots = 2;
    static constexpr float kHealTweenTime = 0.2f;
    static constexpr float kSpinSpeedBoost = 1.5f;

    SelfBuffSkills(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task UltimateSpeedAnim();
    void UltimateHealthAnim();
    engine::Task RageCourutine();
    engine::Task SpinCourutine();

    // Stops a heal still writing health and the rage and spin looks (the fighter is being reset).
    void Reset();

    float RageTime() const { return rageTime_; }
    float SpinTime() const { return spinTime_; }

private:
    // The rage steam and the spin blur, found on the fighter's body when first needed.
    engine::ParticleSystem* BodyEffect(engine::ParticleSystem*& cached, const char* name);
    engine::ParticleSystem* RageSteam() { return BodyEffect(rageSteam_, SkillEffectsPrefab::kRageSteam); }
    engine::ParticleSystem* SpinBlur() { return BodyEffect(spinBlur_, SkillEffectsPrefab::kSpinBlur); }

    Cat& cat_;
    SkillRig& rig_;
    float rageTime_ = 0;
    float spinTime_ = 0;
    engine::Vec3 tempRotation_{};
    engine::Tween healTween_;
    engine::ParticleSystem* rageSteam_ = nullptr;
    engine::ParticleSystem* spinBlur_ = nullptr;
};

}  // namespace game
