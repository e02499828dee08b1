/*
 * Runs timed effects on one fighter: a speed factor held for a fixed wait, a heal tweened into the
 * health value, and two frame loops that count a timer down while they punch or turn the body. The
 * coroutines change the fighter first and put it back after their wait or loop, so that closing
 * part needs the coroutine to be resumed to its end. Rage and spin both take over the hand
 * animators, glow size and attack button through the rig and hand them back when done.
 */
#include "game/skills/SelfBuffSkills.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Time;

namespace {
constexpr float kSpinBlurAlpha = 0.35f;
}

engine::Task SelfBuffSkills::UltimateSpeedAnim() {
    const MatchTuning& tuning = cat_.Tuning();
    SkillRig::PlayTrail(cat_.sprintParticle);
    cat_.motion.movementSpeedFactor = tuning.ultimateSpeedFactor;
    co_await engine::WaitSeconds{tuning.ultimateSpeedTime};
    cat_.motion.movementSpeedFactor = 1;
    cat_.skillState.isPlayingUltimate = false;
    SkillRig::Stop(cat_.sprintParticle);
}

void SelfBuffSkills::UltimateHealthAnim() {
    const MatchTuning& tuning = cat_.Tuning();
    SkillRig::Play(cat_.healthRegenParticle);
    cat_.skillState.isPlayingHealthAnim = true;
    // One slot is worth catMinHealth / catStartHealthSlot, and kHealSlots of them are restored:
    // 100 health over 4 slots is 25 each, so 50. The cast keeps an integer slot count from
    // truncating the division.
    const float heal = tuning.catMinHealth / static_cast<float>(tuning.catStartHealthSlot) * kHealSlots;
    // Capped at the maximum: 80 + 50 with a maximum of 100 gives a target of 100.
    const float target =
        cat_.vitals.health + heal > cat_.vitals.maxHealth ? cat_.vitals.maxHealth : cat_.vitals.health + heal;
    Cat* cat = &cat_;
    // The previous heal is killed first, so two tweens never write health at the same time.
    healTween_.Kill();
    healTween_ = engine::Tweens::Float([cat] { return cat->vitals.health; }, [cat](float v) { cat->vitals.health = v; },
                                       target, kHealTweenTime);
    healTween_.SetTarget(cat_);
    cat_.UpdateHealth();
    cat_.skillState.isPlayingHealthAnim = false;
    cat_.skillState.isPlayingUltimate = false;
}

engine::Task SelfBuffSkills::RageCourutine() {
    const MatchTuning& tuning = cat_.Tuning();
    rig_.PlayAllHandEffects();
    rig_.UltimateParticleSize();
    SkillRig::Play(RageSteam());
    rig_.SetHandAnimators(false);
    rageTime_ = tuning.rageDuration;
    if (cat_.IsPlayer()) rig_.DimAttackButton();
    cat_.punch.punchAttackMultiplier = kRagePunchAttackMultiplier;
    cat_.punch.punchBreakMultiplier = kRagePunchBreakMultiplier;
    while (rageTime_ > 0) {
        // The time comes off before the attack, so the last pass still attacks: with 0.02 s left
        // and a 0.03 s frame, rageTime_ ends at -0.01 after one more call.
        rageTime_ -= Time::Delta();
        cat_.Attack();
        co_await engine::NextFrame();
    }
    // The multipliers and isRaging outlast the loop by this delay, so a punch begun by the last
    // Attack keeps its rage values that long.
    co_await engine::WaitSeconds{kRageCleanUpDelay};
    cat_.punch.punchAttackMultiplier = 1;
    cat_.punch.punchBreakMultiplier = 1;
    cat_.skillState.isRaging = false;
    cat_.skillState.isPlayingUltimate = false;
    SkillRig::Stop(RageSteam());
    if (cat_.IsPlayer()) rig_.RestoreAttackButton();
    rig_.SetHandAnimators(true);
    rig_.IdleParticleSize();
    cat_.ChangeHandSide();
}

engine::Task SelfBuffSkills::SpinCourutine() {
    const MatchTuning& tuning = cat_.Tuning();
    rig_.SetHandAnimators(false);
    rig_.UltimateParticleSize();
    if (cat_.IsPlayer()) rig_.DimAttackButton();
    for (engine::CircleCollider2D* fist : {cat_.punch.left.handCollider, cat_.punch.right.handCollider})
        if (fist) fist->SetEnabled(true);
    rig_.PlayAllHandEffects();
    if (engine::ParticleSystem* blur = SpinBlur()) blur->startColor = cat_.punchColor.WithAlpha(kSpinBlurAlpha);
    SkillRig::Play(SpinBlur());
    spinTime_ = tuning.spinDuration;
    SkillRig::SetLocalPosition(cat_.punch.right.handBone, cat_.punch.right.handPos);
    SkillRig::SetLocalPosition(cat_.punch.left.handBone, cat_.punch.left.handPos);
    // Starting from the body's present angles lets the spin continue from the current heading
    // instead of jumping.
    if (cat_.body) tempRotation_ = cat_.body->LocalEulerAngles();
    while (spinTime_ > 0) {
        const float dt = Time::Delta();
        spinTime_ -= dt;
        // Scaled by frame time, so the turn rate does not depend on the frame rate: a spinSpeed of
        // 720 adds 36 in a 0.05 s frame.
        tempRotation_.z += dt * tuning.spinSpeed;
        if (cat_.body) cat_.body->SetLocalEulerAngles(tempRotation_);
        cat_.motion.spinMovementSpeed = cat_.motion.movementSpeed * kSpinSpeedBoost;
        co_await engine::NextFrame();
    }
    rig_.FistsToRest();
    for (engine::CircleCollider2D* fist : {cat_.punch.left.handCollider, cat_.punch.right.handCollider})
        if (fist) fist->SetEnabled(false);
    cat_.skillState.isSpinning = false;
    cat_.skillState.isPlayingUltimate = false;
    SkillRig::Stop(SpinBlur());
    cat_.ChangeHandSide();
    if (cat_.IsPlayer()) rig_.RestoreAttackButton();
    rig_.SetHandAnimators(true);
    rig_.IdleParticleSize();
}

// Searches the body until the effect is found, then returns the cached pointer. A failed search is
// not remembered, so it is repeated on the next call; the result can be null.
engine::ParticleSystem* SelfBuffSkills::BodyEffect(engine::ParticleSystem*& cached, const char* name) {
    if (!cached && cat_.body)
        if (engine::SceneObject* object = cat_.body->FindChild(name)) cached = object->GetComponent<engine::ParticleSystem>();
    return cached;
}

// Uses the cached pointers directly, so an effect that was never looked up is not searched for
// here.
void SelfBuffSkills::Reset() {
    healTween_.Kill();
    if (rageSteam_) rageSteam_->Stop(true);
    if (spinBlur_) spinBlur_->Stop(true);
}

}  // namespace game
