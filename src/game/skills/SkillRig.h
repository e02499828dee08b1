#pragma once
// The parts of a fighter's rig the skill timelines share: the fist swing, the fist glow and trail
// effects and their size, the fists' poses, and dimming the player's attack button.
#include <array>

#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class Cat;

class SkillRig {
public:
    explicit SkillRig(Cat& cat) : cat_(cat) {}

    // The hand glows and the hand trails: left glow, right glow, left trail, right trail.
    std::array<engine::ParticleSystem*, 4> HandEffects() const;

    void SetHandAnimators(bool on);
    // Start size and lifetime of the two fist glows while a skill drives the fists, and normally. The
    // fighter's idle and ultimate values are in glow units: the glow as the fighter was built is the
    // idle look, and the ultimate look keeps the ratio of the two values.
    void UltimateParticleSize();
    void IdleParticleSize();
    // Shows both fist glows and plays both glows and both trails.
    void PlayAllHandEffects();
    void FistsToRest();

    // The player's attack button at alpha 0.3 and unusable, and back.
    void DimAttackButton();
    void RestoreAttackButton();

    static void Play(engine::ParticleSystem* effect);
    // Plays a trail and wakes the aligner that turns it with the fighter.
    static void PlayTrail(engine::ParticleSystem* trail);
    static void Stop(engine::ParticleSystem* effect);
    // An effect's object drawn or hidden (its simulation keeps running).
    static void Show(engine::ParticleSystem* effect, bool shown);
    static void ScaleBy(engine::SceneObject* object, float factor);
    // One frame of a fist moving at `velocity` local units per second.
    static void MoveFist(engine::SceneObject* fist, engine::Vec3 velocity, float dt);
    static void SetLocalPosition(engine::SceneObject* object, engine::Vec3 position);
    static float LocalY(const engine::SceneObject* object);

private:
    void CaptureGlowUnits();
    void SetGlowSize(float size, float lifetime);

    Cat& cat_;
    engine::Color lowAlphaColor_ = engine::Color::White();
    bool glowUnitsCaptured_ = false;
    float glowSizeUnit_ = 1, glowLifetimeUnit_ = 1;
};

}  // namespace game
