#pragma once
// Hears the pool manager's list of spawned pieces change, and a piece on it being flung (it may move
// until it lies still again). The pool manager tells its listeners in the order they started listening.
namespace engine {
class SceneObject;
}

namespace game {

class PoolManager;

class SpawnedPiecesListener {
public:
    virtual void PieceSpawned(engine::SceneObject& piece) = 0;
    virtual void PieceDespawned(engine::SceneObject& piece) = 0;
    virtual void PieceMoves(engine::SceneObject& piece) = 0;
    // The pool manager is going away; it tells its listeners nothing more.
    virtual void PoolManagerGone(PoolManager& pools) = 0;

protected:
    ~SpawnedPiecesListener() = default;
};

}  // namespace game
