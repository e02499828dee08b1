/*
 * Makes the fighter invisible for a set time, then shows it again. The player's fighter is only
 * made translucent so its user can still follow it, while a bot's head, name, health bar and fist
 * glows vanish. StopUltimateInvisible undoes either form and can also be called before the time is
 * up.
 */
#include "game/skills/InvisibleSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/fighter/Cat.h"
#include "game/tuning/MatchTuning.h"
#include "game/skills/SkillRig.h"

namespace game {
using engine::Color;

namespace {

// What is saved is the faded colour, not the original. Restore takes its red, green and blue and
// sets full opacity, so an original alpha below 1 does not come back.
void Fade(engine::Renderer2D* renderer, Color& saved, float alpha) {
    if (!renderer) return;
    saved = renderer->color.WithAlpha(alpha);
    renderer->color = saved;
}

void Restore(engine::Renderer2D* renderer, Color saved) {
    if (renderer) renderer->color = saved.WithAlpha(1);
}

engine::SceneObject* HealthBarHolder(const Cat& cat) {
    return cat.healthBar ? cat.healthBar->Object().Parent() : nullptr;
}

}  // namespace

engine::Task InvisibleSkill::UltimateInvisibleAnim() {
    // Each run takes a new number, and only the newest run may write the shared timer. An older
    // one still counting keeps its own elapsed time.
    const uint64_t sequence = ++latestSequence_;
    SkillRig::Play(cat_.invisibleParticle);
    if (cat_.IsPlayer())
        FadePlayer();
    else
        HideBot();
    cat_.skillState.invisibleTimer = 0;
    float elapsed = 0;
    const float duration = cat_.Tuning().invisibleAnimTime;
    while (elapsed < duration) {
        elapsed += engine::Time::Delta();
        if (sequence == latestSequence_) cat_.skillState.invisibleTimer = elapsed;
        // No wait follows the last step, so the fighter reappears in the frame that completes the
        // time. With a duration of 0.05 and frames of 0.02, elapsed goes 0.02, 0.04, 0.06 and the
        // third step ends it.
        if (elapsed < duration) co_await engine::NextFrame();
    }
    StopUltimateInvisible();
}

void InvisibleSkill::StopUltimateInvisible() {
    SetHeadColor(headAnimTempColor_.WithAlpha(1));
    if (cat_.IsPlayer())
        RestorePlayer();
    else
        ShowBot();
    // Runs after the colours are restored, so the restarted glow emits at full opacity.
    RestartCurrentFistGlow();
    cat_.skillState.isInvisible = false;
}

void InvisibleSkill::FadePlayer() {
    headAnimTempColor_ = Color::White().WithAlpha(kGhostAlpha);
    SetHeadColor(headAnimTempColor_);
    Fade(cat_.playerName, nameTempColor_, kGhostAlpha);
    Fade(cat_.arrowSprite, arrowTempColor_, kGhostAlpha);
    Fade(cat_.healthBar, healthTempColor_, kGhostAlpha);
    Fade(cat_.healthSlot, healthSlotTempColor_, kGhostAlpha);
    Fade(cat_.healthBarBackground, healthBackgroundTempColor_, kGhostAlpha);
    Fade(cat_.maxHealthBarBackground, maxHealthBackgroundTempColor_, kGhostAlpha);
    // The left glow's colour is used for all hand effects, or white if there is none.
    Color glow = cat_.punch.left.handParticle ? cat_.punch.left.handParticle->startColor : Color::White();
    particleTempColor_ = glow.WithAlpha(kGhostEffectAlpha);
    SetHandEffectColor(particleTempColor_);
    RestartCurrentFistGlow();
}

void InvisibleSkill::HideBot() {
    // The whole name object goes, with the first-rank crown that hangs under it.
    if (cat_.playerName) cat_.playerName->Object().SetActive(false);
    // Hiding the bar's parent takes everything beneath it along.
    if (engine::SceneObject* holder = HealthBarHolder(cat_)) holder->SetActive(false);
    SetHeadColor(Color::White().WithAlpha(0));
    SkillRig::Show(cat_.punch.left.handParticle, false);
    SkillRig::Show(cat_.punch.right.handParticle, false);
}

void InvisibleSkill::RestorePlayer() {
    Restore(cat_.playerName, nameTempColor_);
    Restore(cat_.arrowSprite, arrowTempColor_);
    Restore(cat_.healthBar, healthTempColor_);
    Restore(cat_.healthSlot, healthSlotTempColor_);
    Restore(cat_.healthBarBackground, healthBackgroundTempColor_);
    Restore(cat_.maxHealthBarBackground, maxHealthBackgroundTempColor_);
    // Read again instead of reusing the saved colour, so a glow colour changed in the meantime is
    // kept and only its alpha is replaced.
    Color glow = cat_.punch.left.handParticle ? cat_.punch.left.handParticle->startColor : Color::White();
    particleTempColor_ = glow.WithAlpha(1);
    SetHandEffectColor(particleTempColor_);
}

// The fist glows hidden by HideBot are not handled here; RestartCurrentFistGlow shows the one for
// the current side.
void InvisibleSkill::ShowBot() {
    if (cat_.playerName) cat_.playerName->Object().SetActive(true);
    if (engine::SceneObject* holder = HealthBarHolder(cat_)) holder->SetActive(true);
}

void InvisibleSkill::SetHandEffectColor(Color color) {
    for (engine::ParticleSystem* effect : rig_.HandEffects())
        if (effect) effect->startColor = color;
}

// The start colour applies to newly emitted particles, so the glow is stopped and played again to
// take on a new one.
void InvisibleSkill::RestartCurrentFistGlow() {
    const bool left = cat_.punch.handSide == HandSide::LEFT;
    engine::ParticleSystem* glow = left ? cat_.punch.left.handParticle : cat_.punch.right.handParticle;
    if (glow) glow->Stop(true);
    SkillRig::Show(glow, true);
    SkillRig::Play(glow);
    SkillRig::Stop(left ? cat_.punch.left.handTailParticle : cat_.punch.right.handTailParticle);
}

void InvisibleSkill::SetHeadColor(Color color) {
    // The colour can only be set once the skeleton is loaded; before that the call does nothing.
    if (cat_.headAnimation && cat_.headAnimation->HasSkeleton()) cat_.headAnimation->Skeleton().SetColor(color);
}

}  // namespace game
