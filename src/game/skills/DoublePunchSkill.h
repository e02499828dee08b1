#pragma once
// The double punch: both fists wind up, then strike together with an enlarged right-fist trigger that
// hits twice as hard, and return; the fighter stays in place.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace game {

class Cat;
class SkillRig;
struct MatchTuning;

class DoublePunchSkill {
public:
    static constexpr float kTolerance = 0.0001f;

    DoublePunchSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task DoublePunchUltimateAnim();
    void Reset();

private:
    void Setup(const MatchTuning& t);
    engine::Task WindUp(const MatchTuning& t);
    void ArmTrigger(const MatchTuning& t);
    void StrikeSetup(const MatchTuning& t);
    engine::Task Strike(const MatchTuning& t);
    engine::Task Return(const MatchTuning& t);
    void EndOfSkill();
    void Finish();

    void SetFists(engine::Vec3 right, engine::Vec3 left);
    void MoveFists(float dt);

    Cat& cat_;
    SkillRig& rig_;
    engine::Vec3 doublePunchRightHandDeltaValue_{}, doublePunchLeftHandDeltaValue_{};
    float doublePunchAttackSpeedFactor_ = 1;
    engine::Tween speedTween_;
};

}  // namespace game
