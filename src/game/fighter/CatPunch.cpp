// The punch: one fist flies forward while the other pulls back and the head turns, rests at full
// reach, then everything returns. The fist's trigger is live only in flight.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/LoopAnimator.h"
#include "game/fighter/Punch.h"
#include "game/tuning/MatchTuning.h"

namespace game {
using engine::Time;
using engine::Vec3;

namespace {
// The fist counts as arrived once its local y is within this distance of the end position. The
// flight loop and the wait at its end share the test, so the frame of arrival goes on without
// another wait.
constexpr float kReachTolerance = 0.03f;
}

// Refused calls are dropped, not queued. The flags are set before the coroutine starts, so a
// second call is turned away even within the same frame; AttackAnim gives them back when it ends.
void Cat::Attack() {
    if (punch.isAttacking || vitals.isDead || skillState.isInDashUltimate || skillState.isInDoublePunchUltimate ||
        skillState.isSpinning || !punch.canAttack)
        return;
    if (IsNamedAsPlayer()) PlayerSound("音乐::", "chuquan");
    punch.isAttacking = true;
    punch.canAttack = false;
    // The flight loop tests this flag beside the distance, so clearing it during a flight moves
    // the punch on to its break and return.
    punch.isMovingPunch = true;
    if (skillState.isInvisible && ultimateInvisibleAnim.IsRunning()) StopUltimateInvisible();
    if (punch.handSide == HandSide::RIGHT) {
        if (punch.right.punchScript) punch.right.punchScript->ResetList();
        StartCoroutine(AttackAnim(punch.right.handBone, punch.left.handBone, punch.right.handStartLocalPosition,
                                  punch.right.handStartLocalPosition, punch.right.handCollider));
    } else {
        if (punch.left.punchScript) punch.left.punchScript->ResetList();
        StartCoroutine(AttackAnim(punch.left.handBone, punch.right.handBone, punch.left.handStartLocalPosition,
                                  punch.left.handStartLocalPosition, punch.left.handCollider));
    }
}

// Moves the bones by rates per second held in punchRun, which belongs to the fighter and not to
// this coroutine, so two punches must not overlap; the guard in Attack sees to that. Local y falls
// on the way out and rises on the way back, which is why the arrival tests look at y.
engine::Task Cat::AttackAnim(engine::SceneObject* hand, engine::SceneObject* otherHand, Vec3 startPosition,
                             Vec3 /*attackStartPosition*/, engine::CircleCollider2D* handCollider) {
    const MatchTuning& tuning = Tuning();
    // The flags must be released here too, or Attack would refuse every later punch.
    if (!hand || !otherHand) {
        punch.isAttacking = false;
        punch.canAttack = true;
        co_return;
    }
    // The side is fixed at the start because ChangeHandSide flips punch.handSide before the return
    // phase, which still has to move the hand that struck.
    const bool left = hand == punch.left.handBone;
    SetHandAnimators(false);
    if (handCollider) handCollider->SetEnabled(true);
    punchRun.breakTime = 0;
    punchRun.attackSpeedFactor = 1;
    // Three rates are divided by this time, so it must not be zero. With 0.2 s, a multiplier of
    // 0.5 and a head turn of 30 degrees, the flight time is 0.1 s and the head turns at 300
    // degrees per second.
    const float flightTime = tuning.punchAttackTime * punch.punchAttackMultiplier;
    punchRun.changeAngleValue = tuning.headTurnAngle / flightTime;
    if (skillState.hasBigPunch)
        punchRun.punchEndLocalPosition = left ? tuning.bigPunchLeftEndPosition : tuning.bigPunchRightEndPosition;
    else
        punchRun.punchEndLocalPosition = left ? tuning.punchLeftEndLocalPosition : tuning.punchRightEndLocalPosition;
    const Vec3 pullout = left ? tuning.rightHandPulloutLocalPosition : tuning.leftHandPulloutLocalPosition;
    const Vec3 otherRest = left ? punch.right.handStartLocalPosition : punch.left.handStartLocalPosition;
    // Measured from where the other hand is now, which need not be its rest position.
    punchRun.changeBackwardPositionValue = (pullout - otherHand->LocalPosition()) / flightTime;
    if (!skillState.isRaging && !skillState.isInvisible) {
        if (engine::ParticleSystem* tail = left ? punch.left.handTailParticle : punch.right.handTailParticle)
            tail->Play();
    }
    punchRun.changeForwardPositionValue = (punchRun.punchEndLocalPosition - startPosition) / flightTime;
    punchRun.tempEulerAngles = {};

    // Flight.
    while (hand->LocalPosition().y - punchRun.punchEndLocalPosition.y > kReachTolerance && punch.isMovingPunch) {
        const float dt = Time::Delta();
        Vec3 p = hand->LocalPosition() + punchRun.changeForwardPositionValue * punchRun.attackSpeedFactor * dt;
        // Only y is compared, but the whole vector snaps, so x and z land on the end position as
        // well.
        if (p.y < punchRun.punchEndLocalPosition.y) p = punchRun.punchEndLocalPosition;
        hand->SetLocalPosition(p);
        if (std::fabs(p.x) > 1000) engine::Log::Error("fist out of range: " + catName);
        // Grows once per frame: the steps run at 1, 1.1, 1.21 times the base rate, so the fist
        // arrives before flightTime is up. The head and the other hand keep their plain rates.
        punchRun.attackSpeedFactor *= 1.1f;
        // A left punch turns the head towards negative z, a right one towards positive z.
        if (left)
            punchRun.tempEulerAngles.z = std::max(punchRun.tempEulerAngles.z - punchRun.changeAngleValue * dt, -tuning.headTurnAngle);
        else
            punchRun.tempEulerAngles.z = std::min(punchRun.tempEulerAngles.z + punchRun.changeAngleValue * dt, tuning.headTurnAngle);
        Vec3 o = otherHand->LocalPosition() + punchRun.changeBackwardPositionValue * dt;
        if (o.y > pullout.y) o = pullout;
        otherHand->SetLocalPosition(o);
        if (headBone) headBone->SetLocalEulerAngles(punchRun.tempEulerAngles);
        if (hand->LocalPosition().y - punchRun.punchEndLocalPosition.y > kReachTolerance) co_await engine::NextFrame();
    }
    if (handCollider) handCollider->SetEnabled(false);

    // Break at full reach.
    while (punchRun.breakTime < tuning.punchBreakTime * punch.punchBreakMultiplier) {
        // The time is added before the wait: a break of 0.25 s at 0.0625 s per frame lasts four
        // frames.
        punchRun.breakTime += Time::Delta();
        co_await engine::NextFrame();
    }
    ChangeHandSide();

    // Return.
    while (true) {
        // The snap below sets y exactly to the start, so this test passes on the next frame and
        // the punch is released there.
        if (hand->LocalPosition().y >= startPosition.y) {
            punchRun.tempEulerAngles.z = 0;
            if (headBone) headBone->SetLocalEulerAngles(punchRun.tempEulerAngles);
            punch.isAttacking = false;
            punch.canAttack = true;
            SetHandAnimators(true);
            co_return;
        }
        const float dt = Time::Delta();
        // There is no speed factor on the way back, so a full return takes the whole flightTime.
        Vec3 p = hand->LocalPosition() - punchRun.changeForwardPositionValue * dt;
        if (p.y > startPosition.y) p = startPosition;
        hand->SetLocalPosition(p);
        if (left)
            punchRun.tempEulerAngles.z = std::min(punchRun.tempEulerAngles.z + punchRun.changeAngleValue * dt, 0.0f);
        else
            punchRun.tempEulerAngles.z = std::max(punchRun.tempEulerAngles.z - punchRun.changeAngleValue * dt, 0.0f);
        Vec3 o = otherHand->LocalPosition() - punchRun.changeBackwardPositionValue * dt;
        if (o.y < otherRest.y) o = otherRest;
        otherHand->SetLocalPosition(o);
        if (headBone) headBone->SetLocalEulerAngles(punchRun.tempEulerAngles);
        co_await engine::NextFrame();
    }
}

// The flip comes before the early return, so the hands also alternate while raging or invisible.
void Cat::ChangeHandSide() {
    punch.handSide = punch.handSide == HandSide::RIGHT ? HandSide::LEFT : HandSide::RIGHT;
    if (skillState.isRaging || skillState.isInvisible) return;
    ShowNextFistGlow();
    for (engine::ParticleSystem* tail : {punch.left.handTailParticle, punch.right.handTailParticle})
        if (tail) tail->Stop();
}

void Cat::SetHandAnimators(bool on) {
    for (LoopAnimator* a : {punch.left.handAnimator, punch.right.handAnimator})
        if (a && a->Enabled() != on) a->SetEnabled(on);
}

// The left animator answers for both, as SetHandAnimators switches them together.
bool Cat::HandAnimatorsOn() const { return punch.left.handAnimator && punch.left.handAnimator->Enabled(); }

}  // namespace game
