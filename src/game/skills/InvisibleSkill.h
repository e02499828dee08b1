#pragma once
// Invisibility: the player's fighter fades to a ghost it can still follow, a bot vanishes entirely,
// and rival target queries skip the fighter until the time is up, it punches or it is hit.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace game {

class Cat;
class SkillRig;

class InvisibleSkill {
public:
    static constexpr float kGhostAlpha = 60.0f / 255.0f;
    static constexpr float kGhostEffectAlpha = 30.0f / 255.0f;

    InvisibleSkill(Cat& cat, SkillRig& rig) : cat_(cat), rig_(rig) {}

    // Every firing runs its own sequence; an older one still ends the invisibility when its time is up.
    engine::Task UltimateInvisibleAnim();
    void StopUltimateInvisible();

private:
    void FadePlayer();
    void HideBot();
    void RestorePlayer();
    void ShowBot();
    void SetHandEffectColor(engine::Color color);
    // Shows and replays the glow of the fist that punches next, and stops its trail.
    void RestartCurrentFistGlow();
    void SetHeadColor(engine::Color color);

    Cat& cat_;
    SkillRig& rig_;
    uint64_t latestSequence_ = 0;
    engine::Color headAnimTempColor_ = engine::Color::White();
    engine::Color nameTempColor_, arrowTempColor_, healthTempColor_, healthSlotTempColor_,
        healthBackgroundTempColor_, maxHealthBackgroundTempColor_, particleTempColor_;
};

}  // namespace game
