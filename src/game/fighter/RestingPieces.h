#pragma once
// Keeps the pieces that lie still away from the camera out of the frame. Their ages run on in shared
// clocks (pieces that came to rest in the same frame at the same age stay equal), and each piece is
// woken, with its age and its visibility count brought up to date, in the frame its age passes the
// recycle age or the camera comes near enough for it to be seen. It runs each frame before the pieces
// (it sits on their pool's container and is added before the first of them); a piece only rests when
// it has already run this frame, so without it the pieces simply stay awake.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace game {

class Piece;

class RestingPieces : public engine::Component {
public:
    static constexpr float kCellSize = 4;
    // Pieces farther out than this, or beyond a grid of this many cells, stay awake.
    static constexpr float kFarthest = 1e6f;
    static constexpr int64_t kMostCells = int64_t{1} << 19;

    // Puts a piece that has nothing to do to rest, unless it is too near the camera's view; false when
    // it stays awake.
    bool Rest(Piece& piece);
    // Takes a resting piece back into the frame (it was taken, flung or switched off).
    void Wake(Piece& piece);

    // The age of a resting piece, which its clock keeps.
    float AgeOf(const Piece& piece) const;
    size_t RestingCount() const { return resting_; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };

    static int64_t CellOf(float v);
    CellRange NearViewCells() const;
    bool InRange(const CellRange& range, engine::Vec2 p) const;
    void WakeNearView();
    // Wakes the pieces whose age passes the recycle age this frame; the others' clocks take the frame.
    void WakeOldAndAge();
    void Release(Piece& piece, float age);
    void LeaveClock(Piece& piece);
    void LeaveCell(Piece& piece);
    void FreeClock(size_t clock);
    std::vector<Piece*>& CellAt(int64_t cx, int64_t cy);
    void GrowTo(int64_t cx, int64_t cy);
    bool Fits(int64_t cx, int64_t cy) const;
    static constexpr int64_t kRoom = 8;  // cells added around a cell the grid grows to

    // The clocks: their ages side by side (a free clock's is minus infinity, which no frame moves) and
    // the pieces each holds.
    std::vector<float> ages_;
    std::vector<std::vector<Piece*>> clockPieces_;
    std::vector<size_t> freeClocks_;
    // Clocks opened this frame, for pieces that come to rest at the same age.
    std::vector<size_t> openedThisFrame_;
    // The resting pieces by cell, over the cells pieces have rested in so far (grown when one rests beyond).
    struct Grid {
        int64_t x0 = 0, y0 = 0, width = 0, height = 0;
        std::vector<std::vector<Piece*>> cells;
    } grid_;
    // Frames this keeper has run and the number of the last of them.
    int64_t ticks_ = 0;
    int64_t tickFrame_ = -1;
    // The view as seen this frame and the farthest any resting piece's sprite reaches from its centre.
    bool hasView_ = false;
    engine::Rect view_{};
    float reach_ = 0;
    size_t resting_ = 0;
};

}  // namespace game
