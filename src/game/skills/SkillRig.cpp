#include "game/skills/SkillRig.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/LoopAnimator.h"
#include "game/match/GameManager.h"
#include "game/match/Hud.h"

namespace game {

namespace {
constexpr float kDimmedAlpha = 0.3f;

void SetGlowSize(Cat& cat, float size, float lifetime) {
    for (engine::ParticleSystem* glow : {cat.leftHandParticle, cat.rightHandParticle}) {
        if (!glow) continue;
        glow->startSize = size;
        glow->startLifetime = lifetime;
    }
}
}  // namespace

std::array<engine::ParticleSystem*, 4> SkillRig::HandEffects(const Cat& cat) {
    return {cat.leftHandParticle, cat.rightHandParticle, cat.leftHandTailParticle, cat.rightHandTailParticle};
}

void SkillRig::SetHandAnimators(Cat& cat, bool on) {
    for (LoopAnimator* animator : {cat.leftHandAnimator, cat.rightHandAnimator})
        if (animator && animator->Enabled() != on) animator->SetEnabled(on);
}

void SkillRig::UltimateParticleSize(Cat& cat) {
    SetGlowSize(cat, cat.particleUltimateStartSize, cat.particleUltimateLifetime);
}

void SkillRig::IdleParticleSize(Cat& cat) { SetGlowSize(cat, cat.particleIdleStartSize, cat.particleIdleLifetime); }

void SkillRig::PlayAllHandEffects(Cat& cat) {
    Show(cat.leftHandParticle, true);
    Show(cat.rightHandParticle, true);
    for (engine::ParticleSystem* effect : HandEffects(cat)) Play(effect);
}

void SkillRig::DimAttackButton(engine::Color& lowAlphaColor) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->attackButton) return;
    lowAlphaColor = Hud::GetColor(gm->attackButton);
    lowAlphaColor.a = kDimmedAlpha;
    Hud::SetInteractable(gm->attackButton, false);
    Hud::SetColor(gm->attackButton, lowAlphaColor);
}

void SkillRig::RestoreAttackButton(engine::Color& lowAlphaColor) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->attackButton) return;
    lowAlphaColor.a = 1;
    Hud::SetInteractable(gm->attackButton, true);
    Hud::SetColor(gm->attackButton, lowAlphaColor);
}

void SkillRig::Play(engine::ParticleSystem* effect) {
    if (effect) effect->Play();
}

void SkillRig::Stop(engine::ParticleSystem* effect) {
    if (effect) effect->Stop();
}

void SkillRig::Show(engine::ParticleSystem* effect, bool shown) {
    if (effect) effect->visible = shown;
}

void SkillRig::ScaleBy(engine::SceneObject* object, float factor) {
    if (object) object->SetLocalScale(object->LocalScale() * factor);
}

void SkillRig::MoveFist(engine::SceneObject* fist, engine::Vec3 velocity, float dt) {
    if (fist) fist->SetLocalPosition(fist->LocalPosition() + velocity * dt);
}

void SkillRig::SetLocalPosition(engine::SceneObject* object, engine::Vec3 position) {
    if (object) object->SetLocalPosition(position);
}

void SkillRig::FistsToRest(Cat& cat) {
    SetLocalPosition(cat.handLeftBone, cat.leftHandStartLocalPosition);
    SetLocalPosition(cat.handRightBone, cat.rightHandStartLocalPosition);
}

float SkillRig::LocalY(const engine::SceneObject* object) { return object ? object->LocalPosition().y : 0.0f; }

}  // namespace game
