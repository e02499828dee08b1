#pragma once
// The ground attack: the fists grow and slam the ground, then a shock wave expands around the fighter
// and hits every rival it reaches once.
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace game {

class Cat;
class SkillRig;
struct MatchTuning;

class GroundAttackSkill {
public:
    static constexpr float kWaveRadius = 8;
    static constexpr float kWaveTime = 0.1f;

    GroundAttackSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task UltimateGroundAttackAnim();
    // Stops the fist slam and the wave and puts the wave away (the fighter is being reset).
    void Reset();

private:
    void PlaySlam(const MatchTuning& t);
    void StartWave();
    void EndWave();

    Cat& cat_;
    SkillRig& rig_;
    engine::Sequence slam_;
    engine::Tween waveTween_;
};

}  // namespace game
