/*
 * Runs the dash as one coroutine that awaits its phases in order: wind-up, pre-attack pull, two
 * travel phases, recovery and, for the player, a camera fade. Each phase first turns "target minus
 * current pose" into a per-second rate, then steps by frame time until the right fist's local y or
 * the travelled distance reaches its goal. The rate fields are shared and overwritten from phase
 * to phase, so the order of the setup calls matters. Hitting a border sets isDashAborted, which
 * cuts the travel short but still lets recovery and cleanup run.
 */
#include "game/skills/DashSkill.h"

#include <algorithm>

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;
using engine::Vec3;

namespace {
// Damping at or below this counts as zero and ends the camera fade.
constexpr float kCameraSettled = 0.0001f;
}

engine::Task DashSkill::DashUltimateAnim() {
    const MatchTuning& t = cat_.Tuning();
    // The phases dereference these bones unchecked, so a fighter lacking one leaves here. EndDash
    // still has to run to clear the running flags; Finish is not needed because the hand animators
    // have not been switched off yet.
    if (!cat_.punch.right.handBone || !cat_.punch.left.handBone || !cat_.headBone) {
        EndDash();
        co_return;
    }
    Setup(t);
    co_await WindUp(t);
    co_await PreAttack(t);
    TravelSetup(t);
    co_await FirstTravel(t);
    co_await SecondTravel(t);
    RecoverySetup(t);
    co_await Recovery();
    // The fighter leaves the dash state before the camera fade, so the fade does not hold back its
    // flags, damage or physics. Only Finish, with the hand animators, waits for the camera.
    EndDash();
    if (cat_.IsPlayer()) co_await CameraCatchUp(t);
    Finish();
}

void DashSkill::Setup(const MatchTuning& t) {
    // The animators must be off first, because the phases write the bone positions themselves.
    rig_.SetHandAnimators(false);
    rig_.UltimateParticleSize();
    SkillRig::Show(cat_.punch.right.handParticle, true);
    SkillRig::Show(cat_.punch.left.handParticle, false);
    SkillRig::Play(cat_.punch.right.handParticle);
    SkillRig::Play(cat_.punch.right.handTailParticle);
    SkillRig::Stop(cat_.punch.left.handParticle);
    SkillRig::Stop(cat_.punch.left.handTailParticle);
    if (cat_.dashParticle) cat_.dashParticle->SetActive(true);
    // Distance divided by time gives a rate per second: a fist 0.6 units from its start pose with
    // a dashStartTime of 0.3 gets a rate of 2. The time must not be zero.
    dashRightHandDeltaValue_ =
        (t.dashRightHandStartPosition - cat_.punch.right.handBone->LocalPosition()) / t.dashStartTime;
    dashLeftHandDeltaValue_ =
        (t.dashLeftHandStartPosition - cat_.punch.left.handBone->LocalPosition()) / t.dashStartTime;
    dashHeadDeltaValue_ = (t.dashHeadStartRotation - cat_.headBone->LocalEulerAngles()) / t.dashStartTime;
}

engine::Task DashSkill::WindUp(const MatchTuning& t) {
    const Vec3 target = t.dashRightHandStartPosition;
    // Only the right fist's height decides when the phase ends; the left fist and the head share
    // its duration and follow along. A fist already at the target height skips the loop.
    while (SkillRig::LocalY(cat_.punch.right.handBone) + kReachTolerance < target.y) {
        const float dt = Time::Delta();
        MoveFists(dt);
        TurnHead(dt);
        // A long frame can overshoot, so all three parts are put exactly on their pose.
        if (SkillRig::LocalY(cat_.punch.right.handBone) > target.y) {
            cat_.punch.right.handBone->SetLocalPosition(target);
            cat_.punch.left.handBone->SetLocalPosition(t.dashLeftHandStartPosition);
            SetHead(t.dashHeadStartRotation);
        }
        co_await engine::NextFrame();
    }
}

engine::Task DashSkill::PreAttack(const MatchTuning& t) {
    const Vec3 target = t.dashRightHandPreAttackPosition;
    // Measured from where the fist really is, since the wind-up may end just inside the tolerance
    // without the exact placement.
    dashRightHandDeltaValue_ = (target - cat_.punch.right.handBone->LocalPosition()) / t.dashPreAttackTime;
    dashLeftHandDeltaValue_ =
        (cat_.punch.left.handStartLocalPosition - cat_.punch.left.handBone->LocalPosition()) / t.dashPreAttackTime;
    dashHeadDeltaValue_ = (Vec3{} - t.dashHeadStartRotation) / t.dashPreAttackTime;
    while (SkillRig::LocalY(cat_.punch.right.handBone) > target.y + kReachTolerance) {
        const float dt = Time::Delta();
        MoveFists(dt);
        TurnHead(dt);
        if (SkillRig::LocalY(cat_.punch.right.handBone) < target.y) {
            cat_.punch.right.handBone->SetLocalPosition(target);
            cat_.punch.left.handBone->SetLocalPosition(cat_.punch.left.handStartLocalPosition);
            SetHead({});
        }
        co_await engine::NextFrame();
    }
}

void DashSkill::TravelSetup(const MatchTuning& t) {
    if (engine::CircleCollider2D* fist = cat_.punch.right.handCollider) {
        fist->SetOffset(t.dashRightHandColliderOffset);
        fist->SetRadius(t.dashRightHandColliderRadius);
        fist->SetEnabled(true);
    }
    if (cat_.IsPlayer() && cat_.f2dc) cat_.f2dc->damping = t.dashCameraDamping;
    // The dash speed is averaged over both travel phases. With a distance of 6 and phases of 0.1
    // and 0.2 seconds it is 20 units per second, so the first phase covers about 2 units and
    // leaves 4 for the second.
    dashAttackTime_ = t.dashAttackFirstPhaseTime + t.dashAttackSecondPhaseTime;
    dashRightHandDeltaValue_ =
        (t.dashRightHandLastPosition - cat_.punch.right.handBone->LocalPosition()) / t.dashAttackFirstPhaseTime;
    const Vec3 start = cat_.Position();
    // The landing point is fixed here from the current heading, while Advance reads the heading
    // anew on each step. The two agree only if lastDirection stays unchanged during the travel.
    dashLastPosition_ = Vec3{start.x + cat_.motion.lastDirection.x * t.dashDistance,
                             start.y + cat_.motion.lastDirection.y * t.dashDistance, 0};
    dashPositionDeltaValue_ = t.dashDistance / dashAttackTime_;
    currentDashDistance_ = 0;
}

engine::Task DashSkill::FirstTravel(const MatchTuning& t) {
    const Vec3 target = t.dashRightHandLastPosition;
    // This phase ends when the right fist reaches its last height, not at a set distance;
    // SecondTravel covers whatever distance is left.
    while (!cat_.skillState.isDashAborted && SkillRig::LocalY(cat_.punch.right.handBone) > target.y + kReachTolerance) {
        const float dt = Time::Delta();
        // Tested before the step, so the fighter is not carried further once it touches the
        // border. The flag also makes SecondTravel skip its loop and keeps RecoverySetup from
        // moving the fighter to the planned end.
        if (cat_.isHitBorder()) {
            cat_.skillState.isDashAborted = true;
            break;
        }
        SkillRig::MoveFist(cat_.punch.right.handBone, dashRightHandDeltaValue_, dt);
        if (SkillRig::LocalY(cat_.punch.right.handBone) < target.y) cat_.punch.right.handBone->SetLocalPosition(target);
        dashDistanceChange_ = dt * dashPositionDeltaValue_;
        Advance(dashDistanceChange_);
        co_await engine::NextFrame();
    }
}

engine::Task DashSkill::SecondTravel(const MatchTuning& t) {
    dashAttackSecondPhaseSpeedFactor_ = 1;
    speedTween_.Kill();
    // The factor starts at 1, so the speed carries on from the first phase without a jump. InExpo
    // keeps it close to 1 for most of the time and makes the change near the end.
    speedTween_ = engine::Tweens::Float([this] { return dashAttackSecondPhaseSpeedFactor_; },
                                        [this](float v) { dashAttackSecondPhaseSpeedFactor_ = v; },
                                        t.dashAttackSecondPhaseEndFactor, t.dashAttackSecondPhaseTime);
    speedTween_.SetEase(engine::Ease::InExpo).SetTarget(cat_);
    // Ends on distance rather than time, because the changing factor makes the duration differ
    // from dashAttackSecondPhaseTime.
    while (!cat_.skillState.isDashAborted && t.dashDistance > currentDashDistance_ + kReachTolerance) {
        if (cat_.isHitBorder()) {
            cat_.skillState.isDashAborted = true;
            break;
        }
        dashDistanceChange_ = dashPositionDeltaValue_ * dashAttackSecondPhaseSpeedFactor_ * Time::Delta();
        Advance(dashDistanceChange_);
        if (currentDashDistance_ > t.dashDistance) cat_.Object().SetPosition(dashLastPosition_);
        co_await engine::NextFrame();
    }
}

void DashSkill::RecoverySetup(const MatchTuning& t) {
    // Makes up for stopping within the tolerance. An aborted dash stays where the border stopped
    // it.
    if (!cat_.skillState.isDashAborted) cat_.Object().SetPosition(dashLastPosition_);
    dashRightHandDeltaValue_ =
        (cat_.punch.right.handStartLocalPosition - cat_.punch.right.handBone->LocalPosition()) / t.dashFinishTime;
    SkillRig::Stop(cat_.punch.right.handTailParticle);
    // The trigger gets its normal shape back and is disabled before the fist travels home.
    if (engine::CircleCollider2D* fist = cat_.punch.right.handCollider) {
        fist->SetOffset({});
        fist->SetRadius(cat_.punch.right.handColliderDefaultRadius);
        fist->SetEnabled(false);
    }
}

engine::Task DashSkill::Recovery() {
    const float restY = cat_.punch.right.handStartLocalPosition.y;
    // Only the right fist moves here; the left one went back to its rest position during
    // PreAttack.
    while (SkillRig::LocalY(cat_.punch.right.handBone) + kRestTolerance < restY) {
        SkillRig::MoveFist(cat_.punch.right.handBone, dashRightHandDeltaValue_, Time::Delta());
        if (SkillRig::LocalY(cat_.punch.right.handBone) > restY) rig_.FistsToRest();
        co_await engine::NextFrame();
    }
}

// Also the way out for a fighter without bones, so each object it touches is checked for null. The
// abort flag is cleared last, ready for the next dash.
void DashSkill::EndDash() {
    if (cat_.dashParticle) cat_.dashParticle->SetActive(false);
    SetHead({});
    cat_.skillState.isInDashUltimate = false;
    cat_.skillState.isPlayingUltimate = false;
    cat_.vitals.canTakeDamage = true;
    if (cat_.rgbd) cat_.rgbd->SetKinematic(false);
    cat_.skillState.isDashAborted = false;
}

engine::Task DashSkill::CameraCatchUp(const MatchTuning& t) {
    engine::FollowCamera2D* camera = cat_.f2dc;
    if (!camera) co_return;
    // A linear fade: damping 0.5 with a reverse time of 2 seconds drops by 0.25 per second.
    // Clamping at zero keeps a long frame from making the damping negative.
    const float fadeRate = t.dashCameraDamping / t.dashCameraDampingReverseTime;
    while (camera->damping > kCameraSettled) {
        camera->damping = std::max(camera->damping - fadeRate * Time::Delta(), 0.0f);
        co_await engine::NextFrame();
    }
}

void DashSkill::Finish() {
    cat_.ChangeHandSide();
    rig_.IdleParticleSize();
    rig_.SetHandAnimators(true);
}

void DashSkill::MoveFists(float dt) {
    SkillRig::MoveFist(cat_.punch.right.handBone, dashRightHandDeltaValue_, dt);
    SkillRig::MoveFist(cat_.punch.left.handBone, dashLeftHandDeltaValue_, dt);
}

void DashSkill::TurnHead(float dt) {
    if (cat_.headBone) SetHead(cat_.headBone->LocalEulerAngles() + dashHeadDeltaValue_ * dt);
}

// The counted distance matches the real displacement only while lastDirection has length 1.
void DashSkill::Advance(float distance) {
    const Vec3 p = cat_.Position();
    cat_.Object().SetPosition(
        {p.x + cat_.motion.lastDirection.x * distance, p.y + cat_.motion.lastDirection.y * distance, p.z});
    currentDashDistance_ += distance;
}

void DashSkill::SetHead(Vec3 euler) {
    if (cat_.headBone) cat_.headBone->SetLocalEulerAngles(euler);
}

// The tween writes into this object through its captured pointer, so it must not outlive a reset.
void DashSkill::Reset() { speedTween_.Kill(); }

}  // namespace game
