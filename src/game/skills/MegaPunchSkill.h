#pragma once
// The mega punch: giant fists for a short window; punches thrown meanwhile reach farther with the
// enlarged fist triggers.
#include "engine/core/Task.h"

namespace game {

class Cat;
class SkillRig;

class MegaPunchSkill {
public:
    static constexpr float kBurstDelay = 0.1f;

    MegaPunchSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    engine::Task UltimateBigPunchAnim();

private:
    void ScaleHandEffects(float factor);
    // The giant-fist glow and bubbles, for as long as the fists stay big.
    void PlayBigPunchEffects(float seconds);
    void PulseHandAnimators();

    Cat& cat_;
    SkillRig& rig_;
};

}  // namespace game
