#pragma once
// Keeps the fixed pools of pre-made scene objects ("Cat" for bots, "Piece" for pieces) and the list of
// spawned pieces the bots search. Spawning activates a free copy; despawning deactivates it by its tag.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Math.h"
#include "game/control/ObjectPool.h"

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

    std::vector<ObjectPool> pools;                 // configured before the object is activated
    std::vector<engine::SceneObject*> activeList;  // spawned pieces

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

private:
    void PlacePiece(engine::SceneObject& piece);
};

}  // namespace game
