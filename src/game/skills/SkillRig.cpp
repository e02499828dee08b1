/*
 * Gathers the operations on fists, hand glow and attack button that several skills share. The
 * small static helpers accept null, so skills can pass parts a fighter may lack without checking
 * them. Glow sizes go through units measured once from the left fist's effect, and the button's
 * colour is kept between dimming and restoring, so a restore relies on an earlier dim.
 */
#include "game/skills/SkillRig.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/LoopAnimator.h"
#include "game/skills/HeadingAligner.h"
#include "game/tuning/MatchTuning.h"
#include "game/ui/Hud.h"

namespace game {

namespace {
constexpr float kDimmedAlpha = 0.3f;
}

std::array<engine::ParticleSystem*, 4> SkillRig::HandEffects() const {
    return {cat_.punch.left.handParticle, cat_.punch.right.handParticle, cat_.punch.left.handTailParticle,
            cat_.punch.right.handTailParticle};
}

void SkillRig::SetHandAnimators(bool on) {
    // Animators already in the wanted state are skipped, so SetEnabled is called only for a real
    // change.
    for (LoopAnimator* animator : {cat_.punch.left.handAnimator, cat_.punch.right.handAnimator})
        if (animator && animator->Enabled() != on) animator->SetEnabled(on);
}

void SkillRig::CaptureGlowUnits() {
    // Has to run before the glow is first resized, or the units would be measured from a changed
    // size; the flag blocks later measurements. While the left effect is null the flag stays down,
    // so a later call can still measure.
    if (glowUnitsCaptured_ || !cat_.punch.left.handParticle) return;
    glowUnitsCaptured_ = true;
    // Relates the effect's own size to the idle value: a startSize of 0.3 against an idle 0.6
    // gives 0.5, so an ultimate size of 0.9 is written as 0.45. The check avoids dividing by zero
    // and leaves the unit as it was.
    if (cat_.particleIdleStartSize > 0)
        glowSizeUnit_ = cat_.punch.left.handParticle->startSize / cat_.particleIdleStartSize;
    if (cat_.particleIdleLifetime > 0)
        glowLifetimeUnit_ = cat_.punch.left.handParticle->startLifetime / cat_.particleIdleLifetime;
}

void SkillRig::SetGlowSize(float size, float lifetime) {
    CaptureGlowUnits();
    for (engine::ParticleSystem* glow : {cat_.punch.left.handParticle, cat_.punch.right.handParticle}) {
        if (!glow) continue;
        // The right glow uses the left one's units too, so both fists get the same size and
        // lifetime.
        glow->startSize = size * glowSizeUnit_;
        glow->startLifetime = lifetime * glowLifetimeUnit_;
    }
}

void SkillRig::UltimateParticleSize() { SetGlowSize(cat_.particleUltimateStartSize, cat_.particleUltimateLifetime); }

void SkillRig::IdleParticleSize() { SetGlowSize(cat_.particleIdleStartSize, cat_.particleIdleLifetime); }

void SkillRig::PlayAllHandEffects() {
    // Only the two glows are made visible here; the tails are played without touching their
    // visibility.
    Show(cat_.punch.left.handParticle, true);
    Show(cat_.punch.right.handParticle, true);
    for (engine::ParticleSystem* effect : HandEffects()) Play(effect);
}

void SkillRig::FistsToRest() {
    SetLocalPosition(cat_.punch.left.handBone, cat_.punch.left.handStartLocalPosition);
    SetLocalPosition(cat_.punch.right.handBone, cat_.punch.right.handStartLocalPosition);
}

void SkillRig::DimAttackButton() {
    engine::SceneObject* button = cat_.Context().attackButton;
    if (!button) return;
    // Keeps the button's current red, green and blue for the restore; the alpha later goes back to
    // 1, whatever it was before.
    lowAlphaColor_ = Hud::GetColor(button);
    lowAlphaColor_.a = kDimmedAlpha;
    Hud::SetInteractable(button, false);
    Hud::SetColor(button, lowAlphaColor_);
}

void SkillRig::RestoreAttackButton() {
    engine::SceneObject* button = cat_.Context().attackButton;
    if (!button) return;
    lowAlphaColor_.a = 1;
    Hud::SetInteractable(button, true);
    Hud::SetColor(button, lowAlphaColor_);
}

void SkillRig::Play(engine::ParticleSystem* effect) {
    if (effect) effect->Play();
}

void SkillRig::PlayTrail(engine::ParticleSystem* trail) {
    if (!trail) return;
    trail->Play();
    if (HeadingAligner* aligner = trail->GetComponent<HeadingAligner>()) aligner->Follow();
}

void SkillRig::Stop(engine::ParticleSystem* effect) {
    if (effect) effect->Stop();
}

void SkillRig::Show(engine::ParticleSystem* effect, bool shown) {
    if (effect) effect->visible = shown;
}

void SkillRig::ScaleBy(engine::SceneObject* object, float factor) {
    // Works on the present scale, so calls compound: 2 and then 0.5 returns to the start, but 2
    // twice gives 4.
    if (object) object->SetLocalScale(object->LocalScale() * factor);
}

void SkillRig::MoveFist(engine::SceneObject* fist, engine::Vec3 velocity, float dt) {
    // Moves in the parent's space by speed times frame time: 10 units per second over 0.02 s is a
    // step of 0.2.
    if (fist) fist->SetLocalPosition(fist->LocalPosition() + velocity * dt);
}

void SkillRig::SetLocalPosition(engine::SceneObject* object, engine::Vec3 position) {
    if (object) object->SetLocalPosition(position);
}

float SkillRig::LocalY(const engine::SceneObject* object) { return object ? object->LocalPosition().y : 0.0f; }

}  // namespace game
