/*
 * Runs the giant-fist window as one coroutine. It enlarges the hand bones and hand effects, waits
 * a short delay, plays the burst effects for the rest of the window, then undoes the scaling and
 * clears hasBigPunch. The bones return to a stored scale, but the effects are scaled back by the
 * inverse factor, so their two scalings must stay paired.
 */
#include "game/skills/MegaPunchSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/LoopAnimator.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {

engine::Task MegaPunchSkill::UltimateBigPunchAnim() {
    const MatchTuning& tuning = cat_.Tuning();
    // Copied, so the closing 1 / scale matches the opening factor even if the tuning changes while
    // the coroutine waits.
    const float scale = tuning.bigPunchScaleConstant;
    SkillRig::ScaleBy(cat_.punch.left.handBone, scale);
    SkillRig::ScaleBy(cat_.punch.right.handBone, scale);
    ScaleHandEffects(scale);
    SkillRig::SetLocalPosition(cat_.punch.left.handBone, tuning.bigPunchLeftStartPosition);
    SkillRig::SetLocalPosition(cat_.punch.right.handBone, tuning.bigPunchRightStartPosition);
    PulseHandAnimators();
    co_await engine::WaitSeconds{kBurstDelay};
    PlayBigPunchEffects(tuning.bigPunchAnimTime - kBurstDelay);
    // Both waits together last bigPunchAnimTime: for 3 s, 0.1 s and then 2.9 s.
    co_await engine::WaitSeconds{tuning.bigPunchAnimTime - kBurstDelay};
    for (engine::SceneObject* bone : {cat_.punch.left.handBone, cat_.punch.right.handBone})
        if (bone) bone->SetLocalScale(cat_.handBonesFirstScale);
    ScaleHandEffects(1 / scale);
    rig_.FistsToRest();
    // The left animator decides for both fists: if it is missing or inactive in the hierarchy,
    // neither is pulsed.
    if (cat_.punch.left.handAnimator && cat_.punch.left.handAnimator->Object().ActiveInHierarchy())
        PulseHandAnimators();
    cat_.skillState.hasBigPunch = false;
}

void MegaPunchSkill::ScaleHandEffects(float factor) {
    for (engine::ParticleSystem* effect : rig_.HandEffects())
        if (effect) SkillRig::ScaleBy(&effect->Object(), factor);
}

void MegaPunchSkill::PlayBigPunchEffects(float seconds) {
    for (engine::ParticleSystem* effect :
         {cat_.punch.left.bigPunchParticle, cat_.punch.left.bigPunchBubbleParticle, cat_.punch.right.bigPunchParticle,
          cat_.punch.right.bigPunchBubbleParticle}) {
        if (!effect) continue;
        effect->duration = seconds;
        effect->Play();
    }
}

// The fist swing's answer to the giant fists switching on or off: it restarts its cycle.
void MegaPunchSkill::PulseHandAnimators() {
    for (LoopAnimator* animator : {cat_.punch.left.handAnimator, cat_.punch.right.handAnimator})
        if (animator) animator->CaptureRestPose();
}

}  // namespace game
