#pragma once
// The double punch: both fists wind up, then strike together with an enlarged right-fist trigger that
// hits twice as hard, and return; the fighter stays in place.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace game {

class Cat;
class SkillRig;
class GameManager;

class DoublePunchSkill {
public:
    static constexpr float kTolerance = 0.0001f;

    DoublePunchSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task DoublePunchUltimateAnim();
    void Reset();

private:
    void Setup(const GameManager& gm);
    engine::Task WindUp(const GameManager& gm);
    void ArmTrigger(const GameManager& gm);
    void StrikeSetup(const GameManager& gm);
    engine::Task Strike(const GameManager& gm);
    engine::Task Return(const GameManager& gm);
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
