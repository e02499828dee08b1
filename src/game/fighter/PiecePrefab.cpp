/*
 * Assembles a piece object from its components and wraps that recipe as a template for the pool. A
 * running build count varies shape and pulse, so neighbouring gems do not look or beat alike, yet
 * the same build order gives the same result.
 */
#include "game/fighter/PiecePrefab.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/CollisionCategories.h"
#include "game/fighter/Piece.h"
#include "game/fighter/RestingPieces.h"

namespace game {

engine::SceneObject& PiecePrefab::Build(engine::Scene& scene, engine::SceneObject* parent) {
    // The pool's keeper of resting pieces comes before the first piece, so that it runs before them.
    if (parent && !parent->GetComponent<RestingPieces>()) parent->AddComponent<RestingPieces>();
    engine::SceneObject& root = scene.CreateObject("Piece", parent, false);
    root.SetTag("Piece");
    Piece& piece = root.AddComponent<Piece>();
    // Without a tuning the piece falls back to the bounds of a default MatchTuning.
    if (tuning) piece.SetTuning(*tuning);
    auto& body = root.AddComponent<engine::RigidBody2D>();
    body.SetLinearDrag(linearDrag);
    body.SetBodyType(engine::RigidBody2D::Type::Static);
    auto& trigger = root.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(radius);
    trigger.SetTrigger(true);
    trigger.SetFilter(CollisionCategories::kPiece, CollisionCategories::kBody);

    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    // Builds 0, 3, 6 and so on become diamonds, the rest circles.
    sprite.shape = (built_ % 3 == 0) ? engine::SpriteRenderer::Shape::Diamond : engine::SpriteRenderer::Shape::Circle;
    sprite.size = {gemSize, gemSize};
    sprite.outlineColor = engine::Color{0, 0, 0, 0.35f};
    sprite.outlineWidth = 0.035f;
    sprite.highlight = true;
    sprite.sortingOrder = 1;
    // Periods run from 1.1 to 1.5 and phases from 0 to 0.822; as 5 and 7 share no factor, a pair
    // repeats only after 35 builds.
    piece.pulsePeriod = 1.1f + 0.1f * static_cast<float>(built_ % 5);
    piece.pulsePhase = 0.137f * static_cast<float>(built_ % 7);
    ++built_;
    return root;
}

ObjectPool::Template PiecePrefab::PoolTemplate(std::shared_ptr<PiecePrefab> prefab) {
    // The captured shared pointer keeps the prefab and its build count alive as long as the
    // template exists.
    return [prefab](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
        return prefab->Build(scene, parent);
    };
}

}  // namespace game
