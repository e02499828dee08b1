#pragma once
// The spawned pieces filed under the cells of a uniform grid, kept up to date as pieces are spawned,
// despawned and moved instead of being read again each frame. A piece lies where it was spawned until
// it is flung; a spawned or flung piece is watched (its position read again at each refresh) until it
// is seen lying still. The nearest piece is found ring by ring outward, with the float distance and
// the tie rule of a walk over the spawned list in order (the earlier spawned piece wins a tie).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "game/ai/GridRings.h"

namespace engine {
class SceneObject;
}

namespace game {

class PieceIndex {
public:
    // Forgets every piece and files `list` (in spawn order) afresh.
    void Rebuild(const std::vector<engine::SceneObject*>& list);
    // A piece put at the end of the spawned list; its position is read at the next refresh.
    void Added(engine::SceneObject& piece);
    void Removed(engine::SceneObject& piece);
    // A piece that may move (flung): watched until it lies still.
    void Moves(engine::SceneObject& piece);
    // Reads the watched pieces' positions again.
    void Refresh();

    size_t Size() const { return tracked_.size(); }
    size_t Watched() const { return watched_.size(); }
    // The filed position of a piece (its position at the last refresh).
    bool PositionOf(const engine::SceneObject& piece, engine::Vec2& position) const;
    // The piece nearest to q whose distance is below `bound`, or nullptr.
    engine::SceneObject* Nearest(engine::Vec2 q, float bound) const;

private:
    struct Entry {
        engine::Vec2 position;
        uint64_t order;
        engine::SceneObject* piece;
    };
    struct Tracked {
        engine::Vec2 position;
        uint64_t order;
        int64_t cell = -1;  // -1: not filed (no finite position yet)
        int64_t addedFrame = -1;
        bool watched = false;
    };
    // Float distances carry a few units of rounding; the stop rule keeps this much margin.
    static constexpr double kSlack = 1e-5;
    static constexpr int kMaxSide = 2048;

    void Layout();
    int Column(float x) const;
    int Row(float y) const;
    int64_t CellOf(engine::Vec2 p) const;
    void File(engine::SceneObject& piece, Tracked& t);
    void Unfile(engine::SceneObject& piece, Tracked& t);
    void ReadPosition(engine::SceneObject& piece, Tracked& t);
    GridRings Rings() const;
    template <class Visit>
    void VisitRing(int cx, int cy, int ring, Visit& visit) const;
    double UnseenLowerBound(engine::Vec2 q, int cx, int cy, int ring) const;

    std::unordered_map<const engine::SceneObject*, Tracked> tracked_;
    std::vector<engine::SceneObject*> watched_;
    std::vector<std::vector<Entry>> cells_;
    uint64_t nextOrder_ = 0;
    size_t laidOutFor_ = 0;
    double originX_ = 0, originY_ = 0, cellSize_ = 1;
    int columns_ = 0, rows_ = 0;
};

}  // namespace game
