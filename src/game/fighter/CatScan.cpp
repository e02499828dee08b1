// The two slow target scans: the nearest rival every 0.1 s and the nearest piece every 1.25 s.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/ai/AIManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/TargetScanListener.h"

namespace game {
using engine::Vec3;

namespace {
constexpr float kRivalScanPeriod = 0.1f;
constexpr float kPieceScanPeriod = 1.25f;
constexpr float kPlayerSightRange = 10;
}  // namespace

engine::Task Cat::courutineStarter(float time) {
    co_await engine::WaitSeconds{time};
    StartCoroutine(getNearestCat());
    co_await engine::WaitSeconds{0.1f};
    StartCoroutine(getNearestBoostPiece());
}

void Cat::ScanNearestRival() {
    // The name and the listener are read at the end of the scan; asked for now, they arrive meanwhile.
    __builtin_prefetch(&catName);
    if (scanListener) __builtin_prefetch(scanListener);
    AIManager* ai = AIManager::Instance;
    if (IsPlayer()) {
        if (ai) nearestCat = ai->requestClosestCat(Position(), catName, true);
        return;
    }
    engine::SceneObject* playerObject = Context().playerObject;
    Cat* playerCat = playerObject ? playerObject->GetComponent<Cat>() : nullptr;
    if (playerObject && playerObject->ActiveInHierarchy() && playerCat && !playerCat->vitals.isDead &&
        !playerCat->skillState.isInvisible && Vec3::Distance(playerCat->Position(), Position()) <= kPlayerSightRange) {
        nearestCat = playerCat;
        if (scanListener) scanListener->RivalScanned(true);
        return;
    }
    nearestCat = ai ? ai->requestClosestCat(Position(), catName, true) : nullptr;
    if (scanListener) scanListener->RivalScanned(false);
}

void Cat::ScanNearestPiece() {
    AIManager* ai = AIManager::Instance;
    if (!ai) return;
    Vec3 own = Position();
    nearestPiece = ai->requestClosestBoostPiece(own);
    pieceDirectionOnFloor = {nearestPiece.x - own.x, nearestPiece.y - own.y};
    if (!IsPlayer() && scanListener) scanListener->PieceScanned();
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
