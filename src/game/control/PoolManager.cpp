/*
 * Hands out pool copies by name and takes them back by tag, keeping the spawned-piece list and its
 * listeners in step. Spawn activates a free copy, and a piece is also listed, announced, placed
 * and coloured. Despawn undoes this for pieces, while a cat may be switched straight back on. The
 * pools must be configured before OnCreate fills them.
 */
#include "game/control/PoolManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/match/GameManager.h"

namespace game {

void PoolManager::OnCreate() {
    // An instance that fails the claim builds no copies.
    if (!Claim(this, true)) return;
    for (ObjectPool& pool : pools) pool.InitializePool(GetScene());
}

void PoolManager::OnDestroy() {
    // The list is emptied before anyone is told, so a listener that calls StopListening in reply
    // does not change the vector being walked.
    std::vector<SpawnedPiecesListener*> gone;
    gone.swap(listeners_);
    for (SpawnedPiecesListener* listener : gone) listener->PoolManagerGone(*this);
    Release(this);
}

void PoolManager::Listen(SpawnedPiecesListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void PoolManager::StopListening(SpawnedPiecesListener& listener) { std::erase(listeners_, &listener); }

// The live list is walked here, so a listener must not start or stop listening from inside the
// call.
void PoolManager::PieceMoves(engine::SceneObject& piece) {
    for (SpawnedPiecesListener* listener : listeners_) listener->PieceMoves(piece);
}

ObjectPool* PoolManager::GetObjectPool(const std::string& poolName) {
    for (ObjectPool& pool : pools)
        if (pool.poolName == poolName) return &pool;
    return nullptr;
}

// Returns nullptr for an unknown name and for a pool whose copies are all out.
engine::SceneObject* PoolManager::Spawn(const std::string& poolName) {
    ObjectPool* pool = GetObjectPool(poolName);
    if (!pool) return nullptr;
    engine::SceneObject* obj = pool->GetNextObject();
    if (!obj) return nullptr;
    obj->SetActive(true);
    if (poolName == kPiecePool) PlacePiece(*obj);
    return obj;
}

void PoolManager::PlacePiece(engine::SceneObject& piece) {
    spawned_.Add(piece);
    // Listeners hear of the piece before its random position is set, so they must not rely on
    // where it is yet.
    for (SpawnedPiecesListener* listener : listeners_) listener->PieceSpawned(piece);
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The inset keeps pieces off the border: limits of -50 and 50 give -43 to 43.
    float x = engine::Random::Range(gm->tuning.min_x_position + kPieceInset, gm->tuning.max_x_position - kPieceInset);
    float y = engine::Random::Range(gm->tuning.min_y_position + kPieceInset, gm->tuning.max_y_position - kPieceInset);
    piece.SetPosition({x, y, 0});
    engine::Color color = gm->getRandomColor();
    if (setPieceColor) setPieceColor(piece, color);
}

engine::SceneObject* PoolManager::Spawn(const std::string& poolName, engine::Vec3 position, float rotation) {
    engine::SceneObject* obj = Spawn(poolName);
    if (!obj) return nullptr;
    // A piece has already been given a random place by the inner call; the requested one replaces
    // it.
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    return obj;
}

engine::SceneObject* PoolManager::Spawn(const std::string& poolName, engine::Vec3 minVector, engine::Vec3 maxVector,
                                        float rotation) {
    engine::Vec3 p{engine::Random::Range(minVector.x, maxVector.x), engine::Random::Range(minVector.y, maxVector.y),
                   engine::Random::Range(minVector.z, maxVector.z)};
    return Spawn(poolName, p, rotation);
}

void PoolManager::Despawn(engine::SceneObject& obj) {
    if (obj.CompareTag(kPiecePool)) {
        // Listeners are told only if the piece really was on the list.
        if (spawned_.Remove(obj))
            for (SpawnedPiecesListener* listener : listeners_) listener->PieceDespawned(obj);
        obj.SetActive(false);
    } else if (obj.CompareTag(kCatPool)) {
        obj.SetActive(false);
        GameManager* gm = GameManager::Instance;
        bool survive = gm && gm->gameModel == GameModel::SURVIVE;
        // Outside SURVIVE, or without a game manager, the cat is switched off and on again, so it
        // starts over instead of staying free.
        if (!survive) obj.SetActive(true);
    }
}

void PoolManager::returnObjectToPool(const std::string& poolName, engine::SceneObject& obj) {
    ObjectPool* pool = GetObjectPool(poolName);
    if (!pool) return;
    pool->returnToPool(obj);
    // The container is taken from the first copy's parent, so the list's first entry must sit
    // under it.
    engine::SceneObject* container = pool->objectList.empty() ? nullptr : pool->objectList.front()->Parent();
    if (container && obj.Parent() != container) obj.SetParent(container);
    Despawn(obj);
}

}  // namespace game
