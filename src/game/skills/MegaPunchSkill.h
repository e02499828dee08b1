#pragma once
// The mega punch: giant fists for a short window; punches thrown meanwhile reach farther with the
// enlarged fist triggers.
#include "engine/core/Task.h"

namespace game {

class Cat;

class MegaPunchSkill {
public:
    static constexpr float kBurstDelay = 0.1f;

    explicit MegaPunchSkill(Cat& cat) : cat_(cat) {}

    engine::Task UltimateBigPunchAnim();

private:
    void ScaleHandEffects(float factor);
    void PlayBigPunchEffects();
    void PulseHandAnimators();

    Cat& cat_;
};

}  // namespace game
