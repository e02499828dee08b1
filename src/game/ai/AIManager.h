#pragma once
// The target-query service of the bots: the nearest other fighter and the nearest active piece. The
// answers are those of a scan of the match's fighter list and of the pool manager's list of spawned
// pieces in order; the positions of the frame are kept in grids so that a query looks only nearby.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Math.h"
#include "game/ai/PieceIndex.h"
#include "game/ai/TargetGrid.h"
#include "game/control/SpawnedPiecesListener.h"

namespace engine {
class SceneObject;
}

namespace game {

class Cat;

class AIManager : public engine::Component,
                  public engine::SceneSingleton<AIManager>,
                  public SpawnedPiecesListener {
public:
    static constinit inline AIManager*& Instance = engine::SceneSingleton<AIManager>::instance_;

    // The fighters; after spawning this is the match controller's own list.
    std::vector<Cat*>* cats = &ownCats_;

    void OnCreate() override;
    void OnDestroy() override;

    // The nearest fighter whose name differs from myName (may be nullptr; see the rules in the source).
    Cat* requestClosestCat(engine::Vec3 myPosition, const std::string& myName, bool isCat);
    // The position of the nearest active piece, or the previous answer when no piece is active.
    engine::Vec3 requestClosestBoostPiece(engine::Vec3 catPosition);

    // The queries keep the fighters' and pieces' positions of the current frame; fighters and pieces
    // call these when they are enabled or disabled (teleported, spawned, despawned) during a frame.
    void FightersMoved() { fightersDirty_ = true; }
    void PiecesChanged() { piecesDirty_ = true; }
    // The pool manager's reports, heard from the first piece query on: each piece put on or taken off
    // its spawned list, and a piece flung after it was spawned (watched until it lies still).
    void PieceSpawned(engine::SceneObject& piece) override { pieces_.Added(piece); }
    void PieceDespawned(engine::SceneObject& piece) override { pieces_.Removed(piece); }
    void PieceMoves(engine::SceneObject& piece) override { pieces_.Moves(piece); }
    void PoolManagerGone(PoolManager& pools) override;

private:
    void RefreshFighters();
    void RefreshPieces();
    uint32_t NearestRival(engine::Vec3 myPosition, float bound, const std::string& myName);
    uint32_t NearestNamedRival(engine::Vec3 myPosition, float bound);
    static bool IsRival(const Cat& fighter, const std::string& myName);
    // Asks for the lines the winner's check and the scan's listener read of fighter k.
    void FetchCandidate(uint32_t k) const;
    // Winners checked one by one before a search filters every fighter on its way.
    static constexpr size_t kWinnerChecks = 3;

    // Fighters' positions of the frame; the grid holds the active ones but the first (the first answer
    // before the search).
    std::vector<engine::Vec3> fighters_;
    std::vector<const engine::SceneObject*> objects_;  // their objects then: only fetched, never read through
    TargetGrid<engine::Vec3> fighterGrid_;
    std::vector<uint32_t> listed_;  // the grid's fighters, in list order
    TargetGrid<engine::Vec3> namedGrid_;  // of them, those with a name (for nameless askers)
    bool namedGridFilled_ = false;
    std::vector<uint32_t> rejected_;  // the present query's winners found hidden or carrying the asker's name
    PieceIndex pieces_;
    PoolManager* piecesOf_ = nullptr;  // the pool manager listened to
    const std::vector<Cat*>* fightersOf_ = nullptr;
    int64_t fightersFrame_ = -1, piecesFrame_ = -1;
    bool fightersDirty_ = true, piecesDirty_ = true;
    std::vector<Cat*> ownCats_;
    engine::Vec3 nearestBoostPiece_{};
};

}  // namespace game
