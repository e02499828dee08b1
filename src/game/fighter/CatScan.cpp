// The two slow target scans: the nearest rival every 0.1 s and the nearest piece every 1.25 s.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/ai/AIManager.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"

namespace game {
using engine::Vec3;

namespace {
constexpr float kRivalScanPeriod = 0.1f;
constexpr float kPieceScanPeriod = 1.25f;
constexpr float kPlayerSightRange = 10;
constexpr float kPieceTurnRange = 8;
}  // namespace

engine::Task Cat::courutineStarter(float time) {
    co_await engine::WaitSeconds{time};
    StartCoroutine(getNearestCat());
    co_await engine::WaitSeconds{0.1f};
    StartCoroutine(getNearestBoostPiece());
}

void Cat::ScanNearestRival() {
    AIManager* ai = AIManager::Instance;
    if (IsPlayer()) {
        if (ai) nearestCat = ai->requestClosestCat(Position(), catName, true);
        return;
    }
    PlayerController* player = PlayerController::Instance;
    Cat* playerCat = player ? player->playerCat : nullptr;
    if (player && player->Object().ActiveInHierarchy() && playerCat && !playerCat->isDead && !playerCat->isInvisible &&
        Vec3::Distance(playerCat->Position(), Position()) <= kPlayerSightRange) {
        nearestCat = playerCat;
        if (brain) brain->state = AIState::Targetting;
        return;
    }
    nearestCat = ai ? ai->requestClosestCat(Position(), catName, true) : nullptr;
    if (!brain) return;
    if (!nearestCat || !nearestCat->Object().ActiveInHierarchy()) {
        if (brain->state != AIState::Farming) brain->state = AIState::Idle;
    } else if (Vec3::Distance(nearestCat->Position(), Position()) < kPlayerSightRange) {
        brain->state = AIState::Targetting;
    } else if (brain->state != AIState::Farming) {
        brain->state = AIState::Idle;
    }
}

void Cat::ScanNearestPiece() {
    AIManager* ai = AIManager::Instance;
    if (!ai) return;
    Vec3 own = Position();
    nearestPiece = ai->requestClosestBoostPiece(own);
    pieceDirectionOnFloor = {nearestPiece.x - own.x, nearestPiece.y - own.y};
    if (std::fabs(pieceDirectionOnFloor.x) < kPieceTurnRange && std::fabs(pieceDirectionOnFloor.y) < kPieceTurnRange &&
        !IsPlayer() && brain && brain->difficulty != AIDifficulty::Hunter) {
        brain->movementDecisionTimer = 0;
        brain->newDirection = pieceDirectionOnFloor.Normalized();
    }
}

engine::Task Cat::getNearestCat() {
    while (true) {
        co_await engine::WaitSeconds{kRivalScanPeriod};
        ScanNearestRival();
    }
}

engine::Task Cat::getNearestBoostPiece() {
    while (true) {
        co_await engine::WaitSeconds{kPieceScanPeriod};
        ScanNearestPiece();
    }
}

}  // namespace game
