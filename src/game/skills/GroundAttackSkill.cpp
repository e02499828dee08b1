/*
 * Plays the fist slam as a tween sequence and, on a separate timer, switches on a circle trigger
 * whose radius grows from zero. The coroutine does not wait for the slam itself, so the two are
 * matched only by their durations. Activating the trigger's object also clears the list of rivals
 * already hit.
 */
#include "game/skills/GroundAttackSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Ease;
using engine::Tweens;
using engine::Vec3;

engine::Task GroundAttackSkill::UltimateGroundAttackAnim() {
    PlaySlam(cat_.Tuning());
    // The slam's length depends on groundAttackPunchGrowTime as well as growTime. If both are 0.2,
    // slam and wait each last 0.4 seconds; changing just one shifts the wave against the fists.
    co_await engine::WaitSeconds{cat_.growTime * 2};
    StartWave();
    co_await engine::WaitSeconds{kWaveTime};
    EndWave();
}

void GroundAttackSkill::PlaySlam(const MatchTuning& t) {
    // A fighter without hand bones skips the slam but still gets its wave.
    if (!cat_.punch.left.handBone || !cat_.punch.right.handBone) return;
    engine::SceneObject& left = *cat_.punch.left.handBone;
    engine::SceneObject& right = *cat_.punch.right.handBone;
    const float grow = t.groundAttackPunchGrowTime;
    const float scale = t.groundAttackGrowScaleConstant;
    slam_ = Tweens::CreateSequence();
    slam_.Append(Tweens::Scale(left, scale, grow).SetEase(Ease::OutCubic))
        .Join(Tweens::Scale(right, scale, grow).SetEase(Ease::OutCubic))
        .Join(Tweens::LocalMove(left, Vec3{t.groundAttackLeftHandPos.x, t.groundAttackLeftHandPos.y, 0}, cat_.growTime)
                  .SetEase(Ease::OutCubic))
        .Join(Tweens::LocalMove(right, Vec3{t.groundAttackRightHandPos.x, t.groundAttackRightHandPos.y, 0},
                                cat_.growTime)
                  .SetEase(Ease::OutCubic));
    for (engine::ParticleSystem* effect : rig_.HandEffects())
        if (effect) slam_.Join(Tweens::Scale(effect->Object(), scale, grow).SetEase(Ease::OutCubic));
    // The second step starts after the first and brings scale and position back together. Bones
    // return to their recorded first scale, effects to a scale of 1.
    slam_.Append(Tweens::Scale(left, cat_.handBonesFirstScale, grow).SetEase(Ease::InCubic))
        .Join(Tweens::Scale(right, cat_.handBonesFirstScale, grow).SetEase(Ease::InCubic))
        .Join(Tweens::LocalMove(left, cat_.punch.left.handStartLocalPosition, grow).SetEase(Ease::InCubic))
        .Join(Tweens::LocalMove(right, cat_.punch.right.handStartLocalPosition, grow).SetEase(Ease::InCubic));
    for (engine::ParticleSystem* effect : rig_.HandEffects())
        if (effect) slam_.Join(Tweens::Scale(effect->Object(), 1.0f, grow).SetEase(Ease::InCubic));
    slam_.SetTarget(cat_);
}

void GroundAttackSkill::StartWave() {
    engine::CircleCollider2D* wave = cat_.groundAttackCollider;
    if (wave) {
        // Activated first, so the hit list is emptied before the circle grows. The radius must go
        // back to zero because the last wave left it at its final size and the tween starts from
        // the current value.
        wave->Object().SetActive(true);
        wave->SetRadius(0);
    }
    SkillRig::Play(cat_.groundAttackParticle);
    SkillRig::Play(cat_.groundAttackParticle2);
    SkillRig::Play(cat_.groundAttackParticle3);
    if (!wave) return;
    // The growth takes kWaveTime, the same time the coroutine waits before EndWave switches the
    // object off.
    waveTween_ = Tweens::Float([wave] { return wave->Radius(); }, [wave](float r) { wave->SetRadius(r); }, kWaveRadius,
                               kWaveTime);
    waveTween_.SetTarget(*wave);
}

void GroundAttackSkill::EndWave() {
    if (cat_.groundAttackCollider) cat_.groundAttackCollider->Object().SetActive(false);
    cat_.skillState.isPlayingGroundAttack = false;
}

void GroundAttackSkill::Reset() {
    // Both tweens are killed before the wave is put away, so neither keeps changing the bones or
    // the radius.
    slam_.Kill();
    waveTween_.Kill();
    if (cat_.groundAttackCollider) cat_.groundAttackCollider->Object().SetActive(false);
}

}  // namespace game
