/*
 * Fills the arena with fighters and pieces, placing them at random inside the tuning's limits.
 * Bots come from the fighter pool and are appended to `cats`, the list the AI manager is pointed
 * at; pieces come in a batch of a given count or from an endless timer coroutine. The pool manager
 * is looked up through its Instance on each use, and without it nothing spawns.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"

// Filling the arena: bots, pieces, the piece top-up timer and the roster reset at match start.

namespace game {
using engine::Random;
using engine::Vec3;

namespace {
constexpr float kBotInset = 10;
constexpr float kPieceInset = 7;
}  // namespace

void GameManager::SpawnCats() {
    PoolManager* pool = PoolManager::Instance;
    // Ids start at 1, so bot i = 0 gets catId 1. An empty pool ends the loop early, keeping the
    // bots already listed.
    for (int i = 0; i < numberOfCats && pool; ++i) {
        float x = Random::Range(tuning.min_x_position + kBotInset, tuning.max_x_position - kBotInset);
        float y = Random::Range(tuning.min_y_position + kBotInset, tuning.max_y_position - kBotInset);
        engine::SceneObject* bot = pool->Spawn(PoolManager::kCatPool, Vec3{x, y, 0}, 0);
        Cat* cat = bot ? bot->GetComponent<Cat>() : nullptr;
        if (!cat) {
            engine::Log::Error(std::string("the fighter pool ran out at bot ").append(std::to_string(i + 1)));
            break;
        }
        cats.push_back(cat);
        if (!pNames.empty()) {
            int k = Random::Range(0, static_cast<int>(pNames.size()));
            cat->SetName(pNames[static_cast<size_t>(k)]);
            // Erasing the drawn name keeps two bots from sharing one list entry; once the list is
            // empty, bots keep the name they have.
            pNames.erase(pNames.begin() + k);
        }
        cat->catId = i + 1;
        cat->PlaceFirstRankCursor();
    }
    if (AIManager* ai = AIManager::Instance) ai->cats = &cats;
}

void GameManager::SpawnPieces(int spawnCount) {
    PoolManager* pool = PoolManager::Instance;
    if (!pool) return;
    for (int i = 0; i < spawnCount; ++i) {
        float x = Random::Range(tuning.min_x_position + kPieceInset, tuning.max_x_position - kPieceInset);
        float y = Random::Range(tuning.min_y_position + kPieceInset, tuning.max_y_position - kPieceInset);
        pool->Spawn(PoolManager::kPiecePool, Vec3{x, y, 0}, 0);
    }
}

engine::Task GameManager::SpawnPieceTimer(float time) {
    while (true) {
        // The first round runs before any wait. The second piece is tried only if the first
        // spawned, so a round adds at most two.
        if (PoolManager* pool = PoolManager::Instance)
            if (pool->Spawn(PoolManager::kPiecePool)) pool->Spawn(PoolManager::kPiecePool);
        co_await engine::WaitSeconds{time};
    }
}

void GameManager::ResetCatRoster() {
    engine::SceneObject* roster = GetScene().FindAny(ObjectPool::ContainerName(PoolManager::kCatPool));
    if (!roster) return;
    // Writing i + 1 < count avoids unsigned wrap-around on an empty roster; with 26 children,
    // indexes 0 to 24 are shown.
    for (size_t i = 0; i + 1 < roster->ChildCount(); ++i) roster->Child(i).SetActive(true);
}

}  // namespace game
