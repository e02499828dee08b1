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
// With fewer fighters the scans find their lines in the caches and the notes would only cost.
constexpr size_t kChainedFrom = 256;
}  // namespace

engine::Task Cat::courutineStarter(float time) {
    co_await engine::WaitSeconds{time};
    StartCoroutine(getNearestCat());
    co_await engine::WaitSeconds{0.1f};
    StartCoroutine(getNearestBoostPiece());
}

void Cat::ScanNearestRival() {
    ChainRivalScan();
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

// The bots' rival scans run in the same order round after round, one scan apart, and each finds its
// fighter, object, name and brain cold. Each tells the bot scanned before it where it reads; that bot's
// next scan asks for those lines at its start, so they arrive while it runs.
void Cat::ChainRivalScan() {
    TargetScanListener* own = scanListener;
    const AIManager* ai = AIManager::Instance;
    if (!own || !ai || ai->cats->size() < kChainedFrom) return;
    TargetScanListener*& last = TargetScanListener::lastScanned;
    if (last && last != own) {
        if (TargetScanListener::NextScan* note = last->NextScanNote()) {
            note->Clear();
            note->Add(this);
            note->Add(&context_);
            note->Add(&pController);
            note->Add(&scanListener);
            note->Add(&catName);
            if (catName.capacity() > 15) note->Add(catName.data());  // a long name lies on the heap
            note->Add(&Object());
            own->NoteScanReads(*note);
        }
    }
    last = own;
    if (const TargetScanListener::NextScan* next = own->NextScanNote()) next->Fetch();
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
