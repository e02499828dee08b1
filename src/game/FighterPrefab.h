#pragma once
// The fighter template, built by code: the root with Cat, a rigid body and either the bot brain or the
// player's input; the body circle on a child tagged "Cat" that is scaled and turned with the fighter;
// the skeleton with its mirrored fist rig (the fists' forward is -y, the root is their fifth ancestor);
// fist triggers tagged "Punch"; the lifted container with health bar, name, crown and bonus text; the
// hit and knock-out effect skeletons and the effect particles. One prefab is set up once and copied
// by the "Cat" pool; the player's fighter is one more copy with the player parts. It sits above the
// fighter because it puts the controllers on it.
#include <memory>

#include "engine/core/Math.h"
#include "game/ai/AIDifficulty.h"
#include "game/control/ObjectPool.h"
#include "game/fighter/CollisionCategories.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct FighterContext;

class FighterPrefab {
public:
    // The collision categories of the fighter's shapes (CollisionCategories.h).
    static constexpr uint16_t kBodyCategory = CollisionCategories::kBody, kFistCategory = CollisionCategories::kFist,
                              kPieceCategory = CollisionCategories::kPiece, kWallCategory = CollisionCategories::kWall,
                              kWallFeelerCategory = CollisionCategories::kWallFeeler;

    // Handed to every fighter built (it must outlive them); none leaves the fighter on empty tuning.
    const FighterContext* context = nullptr;

    float bodyRadius = 0.5f;
    // Not scaled with the body: the fighter's centre stops the same distance inside every wall.
    float wallFeelerRadius = 0.5f;
    float fistRadius = 0.2f;
    engine::Vec3 leftFistRest{-0.45f, -0.5f, 0};   // in the rig's space (forward is -y)
    engine::Vec3 rightFistRest{0.45f, -0.5f, 0};
    float movementDecisionRate = 1.2f;
    AIDifficulty difficulty = AIDifficulty::Normal;
    float hunterShare = 0.2f;  // bots built as hunters, spread evenly over the pool
    float nameHeight = 1.12f, healthBarHeight = 0.8f;
    engine::Vec2 healthTile{0.26f, 0.13f};
    // Camera half-heights at the smallest and the largest body (the match zooms between them).
    float initialZoomFactor = 11, minZoomValue = 19;

    // Builds one inactive bot copy under parent.
    engine::SceneObject& BuildBot(engine::Scene& scene, engine::SceneObject* parent);
    // Builds the player's fighter (inactive): the bot layout with PlayerController, arrow and bonus text.
    engine::SceneObject& BuildPlayer(engine::Scene& scene, engine::SceneObject* parent);
    // The pool template: every call builds the next copy of this prefab.
    static ObjectPool::Template PoolTemplate(std::shared_ptr<FighterPrefab> prefab);

private:
    engine::SceneObject& BuildCommon(engine::Scene& scene, engine::SceneObject* parent, bool player);
    void BuildFist(engine::Scene& scene, engine::SceneObject& arms, bool left, class Cat& cat);
    void BuildContainer(engine::Scene& scene, engine::SceneObject& root, Cat& cat, bool player);
    void BuildEffects(engine::Scene& scene, engine::SceneObject& root, Cat& cat);
    void BuildSkillEffects(engine::Scene& scene, engine::SceneObject& root, Cat& cat);
    void BuildArrow(engine::Scene& scene, engine::SceneObject& root, Cat& cat, class PlayerController& input);

    int built_ = 0;
};

}  // namespace game
