#include "game/skills/DoublePunchSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;
using engine::Vec3;

engine::Task DoublePunchSkill::DoublePunchUltimateAnim() {
    const GameManager& gm = *GameManager::Instance;
    if (!cat_.handRightBone || !cat_.handLeftBone) {
        EndOfSkill();
        co_return;
    }
    Setup(gm);
    co_await WindUp(gm);
    StrikeSetup(gm);
    co_await Strike(gm);
    co_await Return(gm);
    Finish();
}

void DoublePunchSkill::Setup(const GameManager& gm) {
    rig_.SetHandAnimators(false);
    rig_.UltimateParticleSize();
    rig_.PlayAllHandEffects();
    doublePunchRightHandDeltaValue_ =
        (gm.tuning.doublePunchRightHandStartPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.doublePunchStartTime;
    doublePunchLeftHandDeltaValue_ =
        (gm.tuning.doublePunchLeftHandStartPosition - cat_.handLeftBone->LocalPosition()) / gm.tuning.doublePunchStartTime;
}

engine::Task DoublePunchSkill::WindUp(const GameManager& gm) {
    const float targetY = gm.tuning.doublePunchRightHandStartPosition.y;
    bool armed = false;
    while (SkillRig::LocalY(cat_.handRightBone) + kTolerance < targetY) {
        MoveFists(Time::Delta());
        if (SkillRig::LocalY(cat_.handRightBone) > targetY) {
            SetFists(gm.tuning.doublePunchRightHandStartPosition, gm.tuning.doublePunchLeftHandStartPosition);
            ArmTrigger(gm);
            armed = true;
        }
        co_await engine::NextFrame();
    }
    if (armed) co_return;
    SetFists(gm.tuning.doublePunchRightHandStartPosition, gm.tuning.doublePunchLeftHandStartPosition);
    ArmTrigger(gm);
}

void DoublePunchSkill::ArmTrigger(const GameManager& gm) {
    engine::CircleCollider2D* fist = cat_.rightHandCollider;
    if (!fist) return;
    fist->SetEnabled(true);
    fist->SetRadius(gm.tuning.doublePunchColliderRadius);
    fist->SetOffset(gm.tuning.doublePunchColliderOffset);
}

void DoublePunchSkill::StrikeSetup(const GameManager& gm) {
    doublePunchAttackSpeedFactor_ = gm.tuning.doublePunchAttackSpeedStartFactor;
    speedTween_.Kill();
    speedTween_ = engine::Tweens::Float([this] { return doublePunchAttackSpeedFactor_; },
                                        [this](float v) { doublePunchAttackSpeedFactor_ = v; }, 1.0f,
                                        gm.tuning.doublePunchAttackTime);
    speedTween_.SetEase(engine::Ease::InCirc).SetTarget(cat_);
    doublePunchRightHandDeltaValue_ =
        (gm.tuning.doublePunchRightHandLastPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.doublePunchAttackTime;
    doublePunchLeftHandDeltaValue_ =
        (gm.tuning.doublePunchLeftHandLastPosition - cat_.handLeftBone->LocalPosition()) / gm.tuning.doublePunchAttackTime;
}

engine::Task DoublePunchSkill::Strike(const GameManager& gm) {
    const float targetY = gm.tuning.doublePunchRightHandLastPosition.y;
    while (SkillRig::LocalY(cat_.handRightBone) > targetY + kTolerance) {
        MoveFists(doublePunchAttackSpeedFactor_ * Time::Delta());
        if (SkillRig::LocalY(cat_.handRightBone) < targetY)
            SetFists(gm.tuning.doublePunchRightHandLastPosition, gm.tuning.doublePunchLeftHandLastPosition);
        co_await engine::NextFrame();
    }
}

engine::Task DoublePunchSkill::Return(const GameManager& gm) {
    doublePunchRightHandDeltaValue_ =
        (cat_.rightHandStartLocalPosition - cat_.handRightBone->LocalPosition()) / gm.tuning.doublePunchFinishTime;
    doublePunchLeftHandDeltaValue_ =
        (cat_.leftHandStartLocalPosition - cat_.handLeftBone->LocalPosition()) / gm.tuning.doublePunchFinishTime;
    const float restY = cat_.rightHandStartLocalPosition.y;
    bool ended = false;
    while (SkillRig::LocalY(cat_.handRightBone) + kTolerance < restY) {
        MoveFists(Time::Delta());
        if (SkillRig::LocalY(cat_.handRightBone) > restY) {
            rig_.FistsToRest();
            EndOfSkill();
            ended = true;
        }
        co_await engine::NextFrame();
    }
    if (ended) co_return;
    rig_.FistsToRest();
    EndOfSkill();
}

void DoublePunchSkill::EndOfSkill() {
    cat_.isPlayingUltimate = false;
    cat_.isInDoublePunchUltimate = false;
    if (engine::CircleCollider2D* fist = cat_.rightHandCollider) {
        fist->SetOffset({});
        fist->SetRadius(cat_.rightHandColliderDefaultRadius);
        fist->SetEnabled(false);
    }
}

void DoublePunchSkill::Finish() {
    cat_.ChangeHandSide();
    rig_.IdleParticleSize();
    rig_.SetHandAnimators(true);
}

void DoublePunchSkill::SetFists(Vec3 right, Vec3 left) {
    cat_.handRightBone->SetLocalPosition(right);
    cat_.handLeftBone->SetLocalPosition(left);
}

void DoublePunchSkill::MoveFists(float dt) {
    SkillRig::MoveFist(cat_.handRightBone, doublePunchRightHandDeltaValue_, dt);
    SkillRig::MoveFist(cat_.handLeftBone, doublePunchLeftHandDeltaValue_, dt);
}

void DoublePunchSkill::Reset() { speedTween_.Kill(); }

}  // namespace game
