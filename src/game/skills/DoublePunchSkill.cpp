/*
 * Drives both fists through wind-up, strike and return in one coroutine, while the fighter's own
 * position is left alone. The right fist's local y ends each phase and the left fist moves over
 * the same time. The right-fist trigger is enlarged at the end of the wind-up and stays so through
 * the strike and the return, until EndOfSkill resets it. Finish then hands the fists back to their
 * animators.
 */
#include "game/skills/DoublePunchSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;
using engine::Vec3;

engine::Task DoublePunchSkill::DoublePunchUltimateAnim() {
    const MatchTuning& t = cat_.Tuning();
    // Without both bones nothing can be animated, but the running flags must still be cleared. The
    // hand animators are untouched at this point, so Finish can be skipped.
    if (!cat_.punch.right.handBone || !cat_.punch.left.handBone) {
        EndOfSkill();
        co_return;
    }
    Setup(t);
    co_await WindUp(t);
    StrikeSetup(t);
    co_await Strike(t);
    co_await Return(t);
    Finish();
}

void DoublePunchSkill::Setup(const MatchTuning& t) {
    rig_.SetHandAnimators(false);
    rig_.UltimateParticleSize();
    rig_.PlayAllHandEffects();
    doublePunchRightHandDeltaValue_ =
        (t.doublePunchRightHandStartPosition - cat_.punch.right.handBone->LocalPosition()) / t.doublePunchStartTime;
    doublePunchLeftHandDeltaValue_ =
        (t.doublePunchLeftHandStartPosition - cat_.punch.left.handBone->LocalPosition()) / t.doublePunchStartTime;
}

engine::Task DoublePunchSkill::WindUp(const MatchTuning& t) {
    const float targetY = t.doublePunchRightHandStartPosition.y;
    // Records whether the overshoot branch has armed the trigger, so that it is armed once
    // whichever way the loop ends.
    bool armed = false;
    while (SkillRig::LocalY(cat_.punch.right.handBone) + kTolerance < targetY) {
        MoveFists(Time::Delta());
        if (SkillRig::LocalY(cat_.punch.right.handBone) > targetY) {
            SetFists(t.doublePunchRightHandStartPosition, t.doublePunchLeftHandStartPosition);
            // Arming before the wait gives the enlarged trigger one frame at the wound-up pose
            // before the strike moves it.
            ArmTrigger(t);
            armed = true;
        }
        co_await engine::NextFrame();
    }
    if (armed) co_return;
    // Reached when the fist stopped within the tolerance or was already high enough at the start;
    // the strike still needs the exact pose and an armed trigger.
    SetFists(t.doublePunchRightHandStartPosition, t.doublePunchLeftHandStartPosition);
    ArmTrigger(t);
}

void DoublePunchSkill::ArmTrigger(const MatchTuning& t) {
    engine::CircleCollider2D* fist = cat_.punch.right.handCollider;
    if (!fist) return;
    fist->SetEnabled(true);
    fist->SetRadius(t.doublePunchColliderRadius);
    fist->SetOffset(t.doublePunchColliderOffset);
}

void DoublePunchSkill::StrikeSetup(const MatchTuning& t) {
    // Set before the tween is created, because the tween reads its current value through the
    // getter.
    doublePunchAttackSpeedFactor_ = t.doublePunchAttackSpeedStartFactor;
    speedTween_.Kill();
    speedTween_ = engine::Tweens::Float([this] { return doublePunchAttackSpeedFactor_; },
                                        [this](float v) { doublePunchAttackSpeedFactor_ = v; }, 1.0f,
                                        t.doublePunchAttackTime);
    speedTween_.SetEase(engine::Ease::InCirc).SetTarget(cat_);
    // This rate would finish the strike in doublePunchAttackTime at factor 1. A start factor below
    // 1 makes the strike last longer, which is why Strike waits for a position and not for a time.
    doublePunchRightHandDeltaValue_ =
        (t.doublePunchRightHandLastPosition - cat_.punch.right.handBone->LocalPosition()) / t.doublePunchAttackTime;
    doublePunchLeftHandDeltaValue_ =
        (t.doublePunchLeftHandLastPosition - cat_.punch.left.handBone->LocalPosition()) / t.doublePunchAttackTime;
}

engine::Task DoublePunchSkill::Strike(const MatchTuning& t) {
    const float targetY = t.doublePunchRightHandLastPosition.y;
    while (SkillRig::LocalY(cat_.punch.right.handBone) > targetY + kTolerance) {
        // Scaling the time step scales the speed: a rate of 3 units per second at factor 0.5 moves
        // the fist 1.5 units per second. Both fists get the same factor and stay in step.
        MoveFists(doublePunchAttackSpeedFactor_ * Time::Delta());
        if (SkillRig::LocalY(cat_.punch.right.handBone) < targetY)
            SetFists(t.doublePunchRightHandLastPosition, t.doublePunchLeftHandLastPosition);
        co_await engine::NextFrame();
    }
}

engine::Task DoublePunchSkill::Return(const MatchTuning& t) {
    // The return runs at constant speed from wherever the strike ended, without the factor.
    doublePunchRightHandDeltaValue_ =
        (cat_.punch.right.handStartLocalPosition - cat_.punch.right.handBone->LocalPosition()) /
        t.doublePunchFinishTime;
    doublePunchLeftHandDeltaValue_ =
        (cat_.punch.left.handStartLocalPosition - cat_.punch.left.handBone->LocalPosition()) / t.doublePunchFinishTime;
    const float restY = cat_.punch.right.handStartLocalPosition.y;
    bool ended = false;
    while (SkillRig::LocalY(cat_.punch.right.handBone) + kTolerance < restY) {
        MoveFists(Time::Delta());
        if (SkillRig::LocalY(cat_.punch.right.handBone) > restY) {
            rig_.FistsToRest();
            // On an overshoot the flags and the trigger are reset in the same frame the fists
            // arrive, one frame before Finish runs. The ended flag keeps the code after the loop
            // from doing it twice.
            EndOfSkill();
            ended = true;
        }
        co_await engine::NextFrame();
    }
    if (ended) co_return;
    rig_.FistsToRest();
    EndOfSkill();
}

// Touches only flags and the trigger, so it also works for a fighter without hand bones.
void DoublePunchSkill::EndOfSkill() {
    cat_.skillState.isPlayingUltimate = false;
    cat_.skillState.isInDoublePunchUltimate = false;
    if (engine::CircleCollider2D* fist = cat_.punch.right.handCollider) {
        fist->SetOffset({});
        fist->SetRadius(cat_.punch.right.handColliderDefaultRadius);
        fist->SetEnabled(false);
    }
}

void DoublePunchSkill::Finish() {
    cat_.ChangeHandSide();
    rig_.IdleParticleSize();
    rig_.SetHandAnimators(true);
}

void DoublePunchSkill::SetFists(Vec3 right, Vec3 left) {
    cat_.punch.right.handBone->SetLocalPosition(right);
    cat_.punch.left.handBone->SetLocalPosition(left);
}

void DoublePunchSkill::MoveFists(float dt) {
    SkillRig::MoveFist(cat_.punch.right.handBone, doublePunchRightHandDeltaValue_, dt);
    SkillRig::MoveFist(cat_.punch.left.handBone, doublePunchLeftHandDeltaValue_, dt);
}

// Stops the tween from writing the speed factor after the fighter has been reset.
void DoublePunchSkill::Reset() { speedTween_.Kill(); }

}  // namespace game
