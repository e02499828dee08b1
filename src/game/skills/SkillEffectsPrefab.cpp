/*
 * Creates the skill effects as child objects with particle systems, tunes them in code and stores
 * pointers to them on the fighter. The self and shield looks share a SkillEffects node, the shock
 * wave and the dash sit directly under the root, and the steam and blur go on the body, where they
 * are later found by name instead of through the fighter. The helpers set a common base that each
 * builder then overrides, so a helper call must come before the values that differ from it. The
 * giant-fist step creates nothing and restyles systems the fighter already links to.
 */
#include "game/skills/SkillEffectsPrefab.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighter/Cat.h"
#include "game/fighter/CollisionCategories.h"
#include "game/skills/GroundAttackCollider.h"
#include "game/skills/GroundAttackSkill.h"
#include "game/skills/HeadingAligner.h"

namespace game {
using engine::Color;
using engine::ParticleSystem;
using engine::SceneObject;
using Look = engine::ParticleSystem::Look;
using Shape = engine::ParticleSystem::EmitShape;

namespace {
// Drawing order around the fighter's skeleton (5): floor effects under it, auras over it.
constexpr int kFloorOrder = 3;
constexpr int kUnderOrder = 4;
constexpr int kOverOrder = 6;
constexpr int kFlashOrder = 8;

// Effects are silent until played, because playOnAwake is turned off here; the dash pair turns it
// on again. The name is more than a label for the body effects, which SelfBuffSkills finds with
// FindChild.
ParticleSystem& Effect(engine::Scene& scene, SceneObject& parent, const char* name, Look look, int order) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto& p = object.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.look = look;
    p.sortingOrder = order;
    return p;
}

// A one-off burst of `count` particles each time it is played.
void MakeBurst(ParticleSystem& p, int count) {
    p.looping = false;
    p.duration = 0.1f;
    // With no steady rate the burst is the whole output, and maxParticles is set to exactly that
    // many, so one burst fits without being cut.
    p.emissionRate = 0;
    p.burstCount = count;
    p.maxParticles = count;
}

// A steady shape that stays put while it plays (bubbles, rings).
void MakeSteady(ParticleSystem& p, float size, float lifetime, float rate) {
    p.startSize = size;
    p.startLifetime = lifetime;
    // The number alive settles near rate times lifetime: 5 per second for 0.6 s keeps about 3
    // bubbles overlapping, and 10 per second for 0.25 s keeps 2 or 3 blur rings, well under the
    // cap of 12.
    p.emissionRate = rate;
    p.startSpeed = 0;
    p.sizeVariation = 0.02f;
    p.lifetimeVariation = 0;
    p.maxParticles = 12;
}
}  // namespace

void SkillEffectsPrefab::Build(engine::Scene& scene, SceneObject& root, Cat& cat) {
    SceneObject& effects = scene.CreateObject("SkillEffects", &root);
    BuildSelfBuffs(scene, effects, cat);
    BuildShield(scene, effects, cat);
    BuildGroundAttack(scene, root, cat);
    BuildDash(scene, root, cat);
    // Parented to the body rather than the root, so these effects turn with it.
    if (cat.body) BuildBodyEffects(scene, *cat.body);
    // Restyles fist effects already linked to the fighter and skips null ones, so they must be
    // linked before this call to get the style.
    StyleMegaFists(cat);
}

void SkillEffectsPrefab::BuildSelfBuffs(engine::Scene& scene, SceneObject& effects, Cat& cat) {
    ParticleSystem& sprint = Effect(scene, effects, "Sprint", Look::Streak, kUnderOrder);
    // Particles stay where they were emitted, so a moving fighter leaves them behind.
    sprint.worldSpace = true;
    sprint.direction = {0, -1};  // behind the fighter, which faces +y
    sprint.spreadAngle = 50;
    sprint.startSpeed = 6;
    sprint.speedVariation = 0.3f;
    sprint.startSize = 0.4f;
    sprint.startLifetime = 0.3f;
    sprint.emissionRate = 60;
    sprint.endSizeFactor = 0.5f;
    sprint.maxParticles = 40;
    // SkillRig::PlayTrail looks for this component on the same object as the trail and calls
    // Follow on it after Play, so it has to be added here and not on the parent.
    HeadingAligner& aligner = sprint.Object().AddComponent<HeadingAligner>();
    aligner.source = cat.body;
    aligner.trail = &sprint;
    cat.sprintParticle = &sprint;

    ParticleSystem& regen = Effect(scene, effects, "Regen", Look::Cross, kOverOrder);
    regen.startColor = Color{0.35f, 0.95f, 0.45f, 1};
    regen.shape = Shape::Circle;
    regen.shapeRadius = 0.6f;
    regen.startSpeed = 0.2f;
    // Lifts the crosses: over 0.9 s this adds about 0.5 × 2.5 × 0.81, or 1 unit of rise.
    regen.acceleration = {0, 2.5f};
    regen.startSize = 0.42f;
    regen.startLifetime = 0.9f;
    // In 0.8 s the rate gives 16 crosses; with the burst of 8 that makes 24, under the cap of 30.
    regen.emissionRate = 20;
    regen.burstCount = 8;
    regen.duration = 0.8f;
    regen.looping = false;
    regen.endSizeFactor = 0.8f;
    regen.fadeInFraction = 0.15f;
    regen.maxParticles = 30;
    cat.healthRegenParticle = &regen;

    ParticleSystem& ghost = Effect(scene, effects, "Invisible", Look::Circle, kOverOrder);
    MakeBurst(ghost, 16);
    ghost.startColor = Color{0.78f, 0.74f, 0.96f, 0.55f};
    ghost.shape = Shape::Circle;
    ghost.shapeRadius = 0.4f;
    ghost.startSpeed = 1.8f;
    ghost.drag = 2.5f;
    ghost.startLifetime = 0.7f;
    ghost.startSize = 0.55f;
    // Each puff swells from 0.55 to 1.21 while the drag slows it down.
    ghost.endSizeFactor = 2.2f;
    cat.invisibleParticle = &ghost;
}

void SkillEffectsPrefab::BuildShield(engine::Scene& scene, SceneObject& effects, Cat& cat) {
    // The bubble is as wide as the shielded body circle (radius 1.33 of the body's units).
    ParticleSystem& bubble = Effect(scene, effects, "Armor", Look::Circle, kOverOrder);
    MakeSteady(bubble, 2.66f, 0.6f, 5);
    bubble.startColor = Color{0.45f, 0.82f, 1, 0.16f};
    bubble.fadeInFraction = 0.35f;
    bubble.endAlpha = 0.4f;
    cat.armorParticle = &bubble;

    // One order above the bubble, so the outline is drawn over it, yet still below the hit flash
    // at 8. It is slightly wider than the bubble and grows from 2.7 to about 2.92.
    ParticleSystem& rim = Effect(scene, effects, "Armor2", Look::Ring, kOverOrder + 1);
    MakeSteady(rim, 2.7f, 0.6f, 4);
    rim.startColor = Color{0.55f, 0.9f, 1, 0.85f};
    rim.endSizeFactor = 1.08f;
    rim.fadeInFraction = 0.2f;
    cat.armorParticle2 = &rim;

    ParticleSystem& sparks = Effect(scene, effects, "ArmorHit", Look::Spark, kFlashOrder);
    MakeBurst(sparks, 10);
    sparks.startColor = Color{0.85f, 0.97f, 1, 1};
    sparks.shape = Shape::Ring;
    // Sparks start just inside the bubble's edge, which lies at 1.33.
    sparks.shapeRadius = 1.2f;
    sparks.startSpeed = 5;
    sparks.drag = 3;
    sparks.startLifetime = 0.3f;
    sparks.startSize = 0.4f;
    cat.armorHitParticle = &sparks;

    ParticleSystem& flash = Effect(scene, effects, "ArmorHit2", Look::Ring, kFlashOrder);
    MakeBurst(flash, 1);
    flash.startColor = Color{1, 1, 1, 0.9f};
    flash.startSpeed = 0;
    // Begins at the rim's width and swells to 2.7 × 1.25 = 3.375 within a quarter of a second.
    flash.startSize = 2.7f;
    flash.sizeVariation = 0;
    flash.startLifetime = 0.25f;
    flash.endSizeFactor = 1.25f;
    flash.fadeInFraction = 0;
    cat.armorHitParticle2 = &flash;
}

void SkillEffectsPrefab::BuildGroundAttack(engine::Scene& scene, SceneObject& root, Cat& cat) {
    SceneObject& wave = scene.CreateObject("GroundWave", &root);
    auto& trigger = wave.AddComponent<engine::CircleCollider2D>();
    trigger.SetTrigger(true);
    // With zero radius on an object that is switched off below, the trigger has no reach merely
    // from being built.
    trigger.SetRadius(0);
    trigger.SetFilter(CollisionCategories::kFist, CollisionCategories::kBody);
    wave.AddComponent<GroundAttackCollider>();
    wave.SetActive(false);
    cat.groundAttackCollider = &trigger;

    // The ring ends as wide as the wave reaches.
    constexpr float kRingStart = 1.5f;
    ParticleSystem& ring = Effect(scene, root, "GroundAttack", Look::Ring, kFloorOrder);
    MakeBurst(ring, 1);
    ring.startSpeed = 0;
    ring.startSize = kRingStart;
    ring.sizeVariation = 0;
    ring.startLifetime = 0.28f;
    ring.lifetimeVariation = 0;
    // endSizeFactor multiplies startSize, which is a diameter, hence the doubled radius. A
    // kWaveRadius of 3 would give 3 × 2 / 1.5 = 4, and 1.5 × 4 = 6 is the full width. The zero
    // sizeVariation above keeps that result exact.
    ring.endSizeFactor = GroundAttackSkill::kWaveRadius * 2 / kRingStart;
    ring.fadeInFraction = 0;
    ring.color = Color{1, 1, 1, 0.75f};
    cat.groundAttackParticle = &ring;

    ParticleSystem& dust = Effect(scene, root, "GroundAttack2", Look::Circle, kFloorOrder);
    MakeBurst(dust, 26);
    dust.color = Color{1, 1, 1, 0.25f};
    dust.shape = Shape::Circle;
    dust.shapeRadius = 1;
    dust.startSpeed = 9;
    dust.speedVariation = 0.4f;
    dust.drag = 3.5f;
    dust.startLifetime = 0.5f;
    dust.startSize = 0.8f;
    dust.endSizeFactor = 2;
    cat.groundAttackParticle2 = &dust;

    ParticleSystem& sparks = Effect(scene, root, "GroundAttack3", Look::Spark, kUnderOrder);
    // The sparks are drawn one order above the ring and dust, but still under the skeleton.
    MakeBurst(sparks, 18);
    sparks.shape = Shape::Ring;
    sparks.shapeRadius = 0.6f;
    sparks.startSpeed = 13;
    sparks.drag = 2;
    sparks.startLifetime = 0.35f;
    sparks.startSize = 0.7f;
    cat.groundAttackParticle3 = &sparks;
}

void SkillEffectsPrefab::BuildDash(engine::Scene& scene, SceneObject& root, Cat& cat) {
    SceneObject& dash = scene.CreateObject("Dash", &root);
    ParticleSystem& trail = Effect(scene, dash, "DashTrail", Look::Circle, kFloorOrder);
    trail.playOnAwake = true;
    trail.worldSpace = true;
    trail.startSpeed = 0;
    // About 140 × 0.4 = 56 puffs are alive at once, under the cap of 80. Having no speed of their
    // own, they mark the path travelled and shrink from 0.95 to about 0.14.
    trail.emissionRate = 140;
    trail.startLifetime = 0.4f;
    trail.startSize = 0.95f;
    trail.sizeVariation = 0.1f;
    trail.endSizeFactor = 0.15f;
    trail.fadeInFraction = 0;
    trail.maxParticles = 80;
    ParticleSystem& sparks = Effect(scene, dash, "DashSparks", Look::Circle, kUnderOrder);
    sparks.playOnAwake = true;
    sparks.worldSpace = true;
    sparks.shape = Shape::Circle;
    sparks.shapeRadius = 0.5f;
    sparks.startSpeed = 1.2f;
    sparks.startLifetime = 0.35f;
    sparks.startSize = 0.22f;
    sparks.emissionRate = 60;
    sparks.maxParticles = 30;
    dash.SetActive(false);
    // The link is to the parent object, not to a particle system, so activating or deactivating it
    // switches trail and sparks together.
    cat.dashParticle = &dash;
}

void SkillEffectsPrefab::BuildBodyEffects(engine::Scene& scene, SceneObject& body) {
    // Angry puffs blown back over the head (the body faces +y).
    ParticleSystem& steam = Effect(scene, body, kRageSteam, Look::Circle, kOverOrder);
    steam.Object().SetLocalPosition({0, 0.15f, 0});
    steam.startColor = Color{1, 0.25f, 0.15f, 0.7f};
    steam.direction = {0, -1};
    steam.spreadAngle = 70;
    steam.startSpeed = 1.6f;
    steam.drag = 2;
    steam.startLifetime = 0.5f;
    steam.startSize = 0.28f;
    steam.endSizeFactor = 2;
    // About 18 × 0.5 = 9 puffs are alive at once, within the cap of 16.
    steam.emissionRate = 18;
    steam.maxParticles = 16;

    // As wide as the circle the spread fists sweep.
    ParticleSystem& blur = Effect(scene, body, kSpinBlur, Look::Ring, kUnderOrder);
    MakeSteady(blur, 3.9f, 0.25f, 10);
    // The white does not last: SpinCourutine overwrites startColor with the punch colour before it
    // plays the blur.
    blur.startColor = Color{1, 1, 1, 0.35f};
    blur.endSizeFactor = 1.05f;
}

void SkillEffectsPrefab::StyleMegaFists(Cat& cat) {
    for (ParticleSystem* glow : {cat.punch.left.bigPunchParticle, cat.punch.right.bigPunchParticle}) {
        if (!glow) continue;
        // Without looping, the duration that PlayBigPunchEffects writes before Play decides when
        // the glow ends. The bubbles below rely on the same.
        glow->looping = false;
        glow->startSize = 0.22f;
        glow->emissionRate = 12;
        glow->endSizeFactor = 1.4f;
        glow->color = Color{1, 1, 1, 0.55f};
    }
    for (ParticleSystem* bubble : {cat.punch.left.bigPunchBubbleParticle, cat.punch.right.bigPunchBubbleParticle}) {
        if (!bubble) continue;
        bubble->looping = false;
        bubble->look = Look::Ring;
        bubble->startSize = 0.25f;
        bubble->startSpeed = 0.6f;
        bubble->startLifetime = 0.45f;
        // Rings open from 0.25 to 0.5 as they drift off; at 6 per second for 0.45 s, about 3 are
        // alive on each fist.
        bubble->endSizeFactor = 2;
        bubble->emissionRate = 6;
        bubble->color = Color{1, 1, 1, 0.7f};
    }
}

}  // namespace game
