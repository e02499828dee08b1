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
#include "game/match/GameManager.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;
using engine::Vec3;

namespace {
constexpr float kCameraSettled = 0.0001f;
}

engine::Task DashSkill::DashUltimateAnim() {
    const GameManager& gm = *GameManager::Instance;
    if (!cat_.handRightBone || !cat_.handLeftBone || !cat_.headBone) {
        EndDash();
        co_return;
    }
    Setup(gm);
    co_await WindUp(gm);
    co_await PreAttack(gm);
    TravelSetup(gm);
    co_await FirstTravel(gm);
    co_await SecondTravel(gm);
    RecoverySetup(gm);
    co_await Recovery();
    EndDash();
    if (cat_.IsPlayer()) co_await CameraCatchUp(gm);
    Finish();
}

void DashSkill::Setup(const GameManager& gm) {
    rig_.SetHandAnimators(false);
    rig_.UltimateParticleSize();
    SkillRig::Show(cat_.rightHandParticle, true);
    SkillRig::Show(cat_.leftHandParticle, false);
    SkillRig::Play(cat_.rightHandParticle);
    SkillRig::Play(cat_.rightHandTailParticle);
    SkillRig::Stop(cat_.leftHandParticle);
    SkillRig::Stop(cat_.leftHandTailParticle);
    if (cat_.dashParticle) cat_.dashParticle->SetActive(true);
    dashRightHandDeltaValue_ = (gm.tuning.dashRightHandStartPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.dashStartTime;
    dashLeftHandDeltaValue_ = (gm.tuning.dashLeftHandStartPosition - cat_.handLeftBone->LocalPosition()) / gm.tuning.dashStartTime;
    dashHeadDeltaValue_ = (gm.tuning.dashHeadStartRotation - cat_.headBone->LocalEulerAngles()) / gm.tuning.dashStartTime;
}

engine::Task DashSkill::WindUp(const GameManager& gm) {
    const Vec3 target = gm.tuning.dashRightHandStartPosition;
    while (SkillRig::LocalY(cat_.handRightBone) + kReachTolerance < target.y) {
        const float dt = Time::Delta();
        MoveFists(dt);
        TurnHead(dt);
        if (SkillRig::LocalY(cat_.handRightBone) > target.y) {
            cat_.handRightBone->SetLocalPosition(target);
            cat_.handLeftBone->SetLocalPosition(gm.tuning.dashLeftHandStartPosition);
            SetHead(gm.tuning.dashHeadStartRotation);
        }
        co_await engine::NextFrame();
    }
}

engine::Task DashSkill::PreAttack(const GameManager& gm) {
    const Vec3 target = gm.tuning.dashRightHandPreAttackPosition;
    dashRightHandDeltaValue_ = (target - cat_.handRightBone->LocalPosition()) / gm.tuning.dashPreAttackTime;
    dashLeftHandDeltaValue_ = (cat_.leftHandStartLocalPosition - cat_.handLeftBone->LocalPosition()) / gm.tuning.dashPreAttackTime;
    dashHeadDeltaValue_ = (Vec3{} - gm.tuning.dashHeadStartRotation) / gm.tuning.dashPreAttackTime;
    while (SkillRig::LocalY(cat_.handRightBone) > target.y + kReachTolerance) {
        const float dt = Time::Delta();
        MoveFists(dt);
        TurnHead(dt);
        if (SkillRig::LocalY(cat_.handRightBone) < target.y) {
            cat_.handRightBone->SetLocalPosition(target);
            cat_.handLeftBone->SetLocalPosition(cat_.leftHandStartLocalPosition);
            SetHead({});
        }
        co_await engine::NextFrame();
    }
}

void DashSkill::TravelSetup(const GameManager& gm) {
    if (engine::CircleCollider2D* fist = cat_.rightHandCollider) {
        fist->SetOffset(gm.tuning.dashRightHandColliderOffset);
        fist->SetRadius(gm.tuning.dashRightHandColliderRadius);
        fist->SetEnabled(true);
    }
    if (cat_.IsPlayer() && cat_.f2dc) cat_.f2dc->damping = gm.tuning.dashCameraDamping;
    dashAttackTime_ = gm.tuning.dashAttackFirstPhaseTime + gm.tuning.dashAttackSecondPhaseTime;
    dashRightHandDeltaValue_ =
        (gm.tuning.dashRightHandLastPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.dashAttackFirstPhaseTime;
    const Vec3 start = cat_.Position();
    dashLastPosition_ = Vec3{start.x + cat_.lastDirection.x * gm.tuning.dashDistance,
                             start.y + cat_.lastDirection.y * gm.tuning.dashDistance, 0};
    dashPositionDeltaValue_ = gm.tuning.dashDistance / dashAttackTime_;
    currentDashDistance_ = 0;
}

engine::Task DashSkill::FirstTravel(const GameManager& gm) {
    const Vec3 target = gm.tuning.dashRightHandLastPosition;
    while (!cat_.isDashAborted && SkillRig::LocalY(cat_.handRightBone) > target.y + kReachTolerance) {
        const float dt = Time::Delta();
        if (cat_.isHitBorder()) {
            cat_.isDashAborted = true;
            break;
        }
        SkillRig::MoveFist(cat_.handRightBone, dashRightHandDeltaValue_, dt);
        if (SkillRig::LocalY(cat_.handRightBone) < target.y) cat_.handRightBone->SetLocalPosition(target);
        dashDistanceChange_ = dt * dashPositionDeltaValue_;
        Advance(dashDistanceChange_);
        co_await engine::NextFrame();
    }
}

engine::Task DashSkill::SecondTravel(const GameManager& gm) {
    dashAttackSecondPhaseSpeedFactor_ = 1;
    speedTween_.Kill();
    speedTween_ = engine::Tweens::Float([this] { return dashAttackSecondPhaseSpeedFactor_; },
                                        [this](float v) { dashAttackSecondPhaseSpeedFactor_ = v; },
                                        gm.tuning.dashAttackSecondPhaseEndFactor, gm.tuning.dashAttackSecondPhaseTime);
    speedTween_.SetEase(engine::Ease::InExpo).SetTarget(cat_);
    while (!cat_.isDashAborted && gm.tuning.dashDistance > currentDashDistance_ + kReachTolerance) {
        if (cat_.isHitBorder()) {
            cat_.isDashAborted = true;
            break;
        }
        dashDistanceChange_ = dashPositionDeltaValue_ * dashAttackSecondPhaseSpeedFactor_ * Time::Delta();
        Advance(dashDistanceChange_);
        if (currentDashDistance_ > gm.tuning.dashDistance) cat_.Object().SetPosition(dashLastPosition_);
        co_await engine::NextFrame();
    }
}

void DashSkill::RecoverySetup(const GameManager& gm) {
    if (!cat_.isDashAborted) cat_.Object().SetPosition(dashLastPosition_);
    dashRightHandDeltaValue_ =
        (cat_.rightHandStartLocalPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.dashFinishTime;
    SkillRig::Stop(cat_.rightHandTailParticle);
    if (engine::CircleCollider2D* fist = cat_.rightHandCollider) {
        fist->SetOffset({});
        fist->SetRadius(cat_.rightHandColliderDefaultRadius);
        fist->SetEnabled(false);
    }
}

engine::Task DashSkill::Recovery() {
    const float restY = cat_.rightHandStartLocalPosition.y;
    while (SkillRig::LocalY(cat_.handRightBone) + kRestTolerance < restY) {
        SkillRig::MoveFist(cat_.handRightBone, dashRightHandDeltaValue_, Time::Delta());
        if (SkillRig::LocalY(cat_.handRightBone) > restY) rig_.FistsToRest();
        co_await engine::NextFrame();
    }
}

void DashSkill::EndDash() {
    if (cat_.dashParticle) cat_.dashParticle->SetActive(false);
    SetHead({});
    cat_.isInDashUltimate = false;
    cat_.isPlayingUltimate = false;
    cat_.canTakeDamage = true;
    if (cat_.rgbd) cat_.rgbd->SetKinematic(false);
    cat_.isDashAborted = false;
}

engine::Task DashSkill::CameraCatchUp(const GameManager& gm) {
    engine::FollowCamera2D* camera = cat_.f2dc;
    if (!camera) co_return;
    const float fadeRate = gm.tuning.dashCameraDamping / gm.tuning.dashCameraDampingReverseTime;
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
    SkillRig::MoveFist(cat_.handRightBone, dashRightHandDeltaValue_, dt);
    SkillRig::MoveFist(cat_.handLeftBone, dashLeftHandDeltaValue_, dt);
}

void DashSkill::TurnHead(float dt) {
    if (cat_.headBone) SetHead(cat_.headBone->LocalEulerAngles() + dashHeadDeltaValue_ * dt);
}

void DashSkill::Advance(float distance) {
    const Vec3 p = cat_.Position();
    cat_.Object().SetPosition({p.x + cat_.lastDirection.x * distance, p.y + cat_.lastDirection.y * distance, p.z});
    currentDashDistance_ += distance;
}

void DashSkill::SetHead(Vec3 euler) {
    if (cat_.headBone) cat_.headBone->SetLocalEulerAngles(euler);
}

void DashSkill::Reset() { speedTween_.Kill(); }

}  // namespace game
