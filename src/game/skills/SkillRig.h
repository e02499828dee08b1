#pragma once
// Small steps the skill timelines share on a fighter's rig: the fist swing, the fist glow and trail
// effects and their size, the fists' poses, and dimming the player's attack button.
#include <array>

#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class Cat;
class GameManager;

class SkillRig {
public:
    // The hand glows and the hand trails: left glow, right glow, left trail, right trail.
    static std::array<engine::ParticleSystem*, 4> HandEffects(const Cat& cat);

    static void SetHandAnimators(Cat& cat, bool on);
    // Start size and lifetime of the two fist glows while a skill drives the fists, and normally.
    static void UltimateParticleSize(Cat& cat);
    static void IdleParticleSize(Cat& cat);
    // Shows both fist glows and plays both glows and both trails.
    static void PlayAllHandEffects(Cat& cat);

    // The player's attack button at alpha 0.3 and unusable, and back (lowAlphaColor is the working copy).
    static void DimAttackButton(engine::Color& lowAlphaColor);
    static void RestoreAttackButton(engine::Color& lowAlphaColor);

    static void Play(engine::ParticleSystem* effect);
    static void Stop(engine::ParticleSystem* effect);
    // A hand effect's object drawn or hidden (its simulation keeps running).
    static void Show(engine::ParticleSystem* effect, bool shown);
    static void ScaleBy(engine::SceneObject* object, float factor);

    // One frame of a fist moving at `velocity` local units per second.
    static void MoveFist(engine::SceneObject* fist, engine::Vec3 velocity, float dt);
    static void SetLocalPosition(engine::SceneObject* object, engine::Vec3 position);
    static void FistsToRest(Cat& cat);
    static float LocalY(const engine::SceneObject* object);
};

}  // namespace game
