#pragma once
// The piece template, built by code: one object with the piece, a rigid body that slides to a stop after
// a burst, a trigger circle tagged "Piece" and the gem sprite (pulsing gently). Copied by the "Piece" pool;
// the first copy also gives the pool's container the keeper of resting pieces.
#include <memory>

#include "game/control/ObjectPool.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct MatchTuning;

class PiecePrefab {
public:
    float radius = 0.3f;        // pickup circle
    float gemSize = 0.34f;      // drawn size
    float linearDrag = 3.5f;    // how fast a flung piece slows down
    const MatchTuning* tuning = nullptr;  // handed to every piece built (arena bounds); must outlive them

    engine::SceneObject& Build(engine::Scene& scene, engine::SceneObject* parent);
    static ObjectPool::Template PoolTemplate(std::shared_ptr<PiecePrefab> prefab);

private:
    int built_ = 0;
};

}  // namespace game
