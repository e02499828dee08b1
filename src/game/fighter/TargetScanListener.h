#pragma once
// Hears a fighter's target scans. The results stay on the fighter (Cat::nearestCat, nearestPiece,
// pieceDirectionOnFloor); the bot brain listens and sets its own state from them.
namespace game {

class TargetScanListener {
public:
    virtual ~TargetScanListener() = default;
    // After each rival scan of a bot; playerInSight when the scan chose the player for being in sight.
    virtual void RivalScanned(bool playerInSight) = 0;
    // After each piece scan.
    virtual void PieceScanned() = 0;
};

}  // namespace game
