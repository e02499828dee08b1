#pragma once
// The skills' part of the fighter template: the shock wave trigger and every skill effect, each in
// its own colour and shape: speed lines, rising green crosses, the shield bubble and its hit flash,
// the ghost puff, the shock ring with dust and sparks, the dash trail, the rage steam, the spin blur
// and the giant-fist glow.
namespace engine {
class ParticleSystem;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class Cat;

class SkillEffectsPrefab {
public:
    // Names of the effects that only the skills look up (under the fighter's body).
    static constexpr const char* kRageSteam = "RageSteam";
    static constexpr const char* kSpinBlur = "SpinBlur";

    // Builds them under the fighter's root (the body must exist) and links them to the fighter.
    static void Build(engine::Scene& scene, engine::SceneObject& root, Cat& cat);

private:
    static void BuildSelfBuffs(engine::Scene& scene, engine::SceneObject& effects, Cat& cat);
    static void BuildShield(engine::Scene& scene, engine::SceneObject& effects, Cat& cat);
    static void BuildGroundAttack(engine::Scene& scene, engine::SceneObject& root, Cat& cat);
    static void BuildDash(engine::Scene& scene, engine::SceneObject& root, Cat& cat);
    static void BuildBodyEffects(engine::Scene& scene, engine::SceneObject& body);
    static void StyleMegaFists(Cat& cat);
};

}  // namespace game
