#pragma once
// Hears a fighter's target scans. The results stay on the fighter (Cat::nearestCat, nearestPiece,
// pieceDirectionOnFloor); the bot brain listens and sets its own state from them.
#include "game/fighter/LineNote.h"

namespace game {

class TargetScanListener {
public:
    // The cache lines the rival scan that ran right after this listener's fighter's reads (its fighter,
    // object, name and listener). The scans keep their order from one round to the next, so this
    // fighter's next scan fetches them for the one after it; that fighter may be gone by then.
    using NextScan = LineNote<10>;

    virtual ~TargetScanListener() {
        if (lastScanned == this) lastScanned = nullptr;
    }
    // After each rival scan of a bot; playerInSight when the scan chose the player for being in sight.
    virtual void RivalScanned(bool playerInSight) = 0;
    // After each piece scan.
    virtual void PieceScanned() = 0;
    // Where the listener keeps the note of the scan after its fighter's (none: it keeps none).
    virtual NextScan* NextScanNote() { return nullptr; }
    // Adds the places RivalScanned reads to a note.
    virtual void NoteScanReads(NextScan& /*note*/) const {}

    // The listener of the rival scan that ran last on this thread.
    static inline thread_local TargetScanListener* lastScanned = nullptr;
};

}  // namespace game
