#pragma once
// The dash: the fists wind up and the fighter is carried a fixed distance forward at high speed behind
// an enlarged right-fist trigger, unhurt, then recovers; the player's camera trails behind meanwhile.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace game {

class Cat;
class SkillRig;
struct MatchTuning;

class DashSkill {
public:
    static constexpr float kReachTolerance = 0.001f;
    static constexpr float kRestTolerance = 0.0001f;

    DashSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task DashUltimateAnim();
    void Reset();

    engine::Vec3 DashLastPosition() const { return dashLastPosition_; }
    float CurrentDashDistance() const { return currentDashDistance_; }

private:
    void Setup(const MatchTuning& t);
    engine::Task WindUp(const MatchTuning& t);
    engine::Task PreAttack(const MatchTuning& t);
    void TravelSetup(const MatchTuning& t);
    engine::Task FirstTravel(const MatchTuning& t);
    engine::Task SecondTravel(const MatchTuning& t);
    void RecoverySetup(const MatchTuning& t);
    engine::Task Recovery();
    void EndDash();
    engine::Task CameraCatchUp(const MatchTuning& t);
    void Finish();

    void MoveFists(float dt);
    void TurnHead(float dt);
    // Carries the fighter along its heading and counts the distance.
    void Advance(float distance);
    void SetHead(engine::Vec3 euler);

    Cat& cat_;
    SkillRig& rig_;
    engine::Vec3 dashRightHandDeltaValue_{}, dashLeftHandDeltaValue_{}, dashHeadDeltaValue_{};
    engine::Vec3 dashLastPosition_{};
    float currentDashDistance_ = 0;
    float dashAttackTime_ = 0;
    float dashPositionDeltaValue_ = 0;
    float dashDistanceChange_ = 0;
    float dashAttackSecondPhaseSpeedFactor_ = 1;
    engine::Tween speedTween_;
};

}  // namespace game
