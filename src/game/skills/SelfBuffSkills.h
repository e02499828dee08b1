#pragma once
// The four skills that act on the firing fighter itself: the sprint, the instant heal, the rage of
// automatic back-to-back punches and the spin with both fists out.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace game {

class Cat;

class SelfBuffSkills {
public:
    // Punch flight and break scaled while raging.
    static constexpr float kRagePunchAttackMultiplier = 0.25f;
    static constexpr float kRagePunchBreakMultiplier = 0.3f;
    static constexpr float kRageCleanUpDelay = 0.25f;
    static constexpr float kHealSlots = 2;
    static constexpr float kHealTweenTime = 0.2f;
    static constexpr float kSpinSpeedBoost = 1.5f;

    explicit SelfBuffSkills(Cat& cat) : cat_(cat) {}

    engine::Task UltimateSpeedAnim();
    void UltimateHealthAnim();
    engine::Task RageCourutine();
    engine::Task SpinCourutine();

    // Stops a heal still writing health (the fighter is being reset).
    void Reset();

    float RageTime() const { return rageTime_; }
    float SpinTime() const { return spinTime_; }

private:
    Cat& cat_;
    float rageTime_ = 0;
    float spinTime_ = 0;
    engine::Vec3 tempRotation_{};
    engine::Color lowAlphaColor_ = engine::Color::White();
    engine::Tween healTween_;
};

}  // namespace game
