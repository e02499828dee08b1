#include "game/match/GameManager.h"

// Filling the arena: bots, pieces, the piece top-up timer and the roster reset at match start.

namespace game {

void GameManager::SpawnCats() {}

void GameManager::SpawnPieces(int /*spawnCount*/) {}

engine::Task GameManager::SpawnPieceTimer(float /*time*/) { co_return; }

void GameManager::ResetCatRoster() {}

}  // namespace game
