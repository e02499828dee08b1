#pragma once
// Keeps the fixed pools of pre-made scene objects ("Cat" for bots, "Piece" for pieces) and the list of
// spawned pieces the bots search. Spawning activates a free copy; despawning deactivates it by its tag.
// Listeners hear each piece put on or taken off the spawned list, and each piece flung.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Math.h"
#include "game/control/ObjectPool.h"
#include "game/control/SpawnedList.h"
#include "game/control/SpawnedPiecesListener.h"

namespace engine {
class SceneObject;
}

namespace game {

class PoolManager : public engine::Component, public engine::SceneSingleton<PoolManager> {
public:
    static constinit inline PoolManager*& Instance = engine::SceneSingleton<PoolManager>::instance_;

    static constexpr const char* kCatPool = "Cat";
    static constexpr const char* kPiecePool = "Piece";
    static constexpr float kPieceInset = 7;

    std::vector<ObjectPool> pools;  // configured before the object is activated

    // Colours a spawned piece's sprite; the scene assembly sets it (nothing happens while unset).
    std::function<void(engine::SceneObject&, engine::Color)> setPieceColor;

    void OnCreate() override;
    void OnDestroy() override;

    engine::SceneObject* Spawn(const std::string& poolName);
    engine::SceneObject* Spawn(const std::string& poolName, engine::Vec3 position, float rotation);
    engine::SceneObject* Spawn(const std::string& poolName, engine::Vec3 minVector, engine::Vec3 maxVector,
                               float rotation);
    void Despawn(engine::SceneObject& obj);
    ObjectPool* GetObjectPool(const std::string& poolName);
    void returnObjectToPool(const std::string& poolName, engine::SceneObject& obj);

    // The spawned pieces in spawn order.
    const std::vector<engine::SceneObject*>& Spawned() const { return spawned_.Items(); }
    size_t SpawnedCount() const { return spawned_.Size(); }
    // The earliest spawned piece still spawned, or nullptr.
    engine::SceneObject* FirstSpawned() const { return spawned_.Front(); }

    void Listen(SpawnedPiecesListener& listener);
    void StopListening(SpawnedPiecesListener& listener);
    // A piece was flung: it may move until it lies still.
    void PieceMoves(engine::SceneObject& piece);

private:
    void PlacePiece(engine::SceneObject& piece);

    SpawnedList spawned_;
    std::vector<SpawnedPiecesListener*> listeners_;
};

}  // namespace game
