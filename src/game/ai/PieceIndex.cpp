#include "game/ai/PieceIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/fighter/Piece.h"

namespace game {
using engine::SceneObject;
using engine::Vec2;

namespace {
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

void PieceIndex::Rebuild(const std::vector<SceneObject*>& list) {
    tracked_.clear();
    watched_.clear();
    cells_.clear();
    columns_ = rows_ = 0;
    laidOutFor_ = 0;
    for (SceneObject* piece : list) {
        if (!piece || tracked_.count(piece)) continue;
        Tracked& t = tracked_[piece];
        t.order = nextOrder_++;
        t.position = piece->Position().xy();
        if (piece->GetComponent<Piece>() && piece->GetComponent<Piece>()->IsMoving()) {
            t.watched = true;
            watched_.push_back(piece);
        }
    }
    Layout();
}

void PieceIndex::Added(SceneObject& piece) {
    auto [it, fresh] = tracked_.try_emplace(&piece);
    if (!fresh) return;
    it->second.order = nextOrder_++;
    it->second.addedFrame = engine::Time::Frame();
    it->second.watched = true;
    watched_.push_back(&piece);
}

void PieceIndex::Removed(SceneObject& piece) {
    auto it = tracked_.find(&piece);
    if (it == tracked_.end()) return;
    Unfile(piece, it->second);
    if (it->second.watched) std::erase(watched_, &piece);
    tracked_.erase(it);
}

void PieceIndex::Moves(SceneObject& piece) {
    auto it = tracked_.find(&piece);
    if (it == tracked_.end() || it->second.watched) return;
    it->second.watched = true;
    it->second.addedFrame = engine::Time::Frame();
    watched_.push_back(&piece);
}

// A watched piece is let go once it lies still, and not in the frame it was spawned or flung in. The
// grid is laid out again after the positions are read: a piece not read yet has no place to count.
void PieceIndex::Refresh() {
    const int64_t frame = engine::Time::Frame();
    size_t kept = 0;
    for (SceneObject* piece : watched_) {
        Tracked& t = tracked_[piece];
        ReadPosition(*piece, t);
        const Piece* component = piece->GetComponent<Piece>();
        if ((component && component->IsMoving()) || t.addedFrame == frame)
            watched_[kept++] = piece;
        else
            t.watched = false;
    }
    watched_.resize(kept);
    if (columns_ == 0 || tracked_.size() > 2 * laidOutFor_ + 64) Layout();
}

bool PieceIndex::PositionOf(const SceneObject& piece, Vec2& position) const {
    auto it = tracked_.find(&piece);
    if (it == tracked_.end()) return false;
    position = it->second.position;
    return true;
}

void PieceIndex::ReadPosition(SceneObject& piece, Tracked& t) {
    const Vec2 now = piece.Position().xy();
    if (t.cell >= 0 && now == t.position && CellOf(now) == t.cell) return;
    Unfile(piece, t);
    t.position = now;
    File(piece, t);
}

// About one piece a cell over the box the filed pieces cover; pieces outside it sit in the edge cells.
void PieceIndex::Layout() {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    size_t n = 0;
    for (const auto& [piece, t] : tracked_) {
        if (!Finite(t.position)) continue;
        minX = std::min(minX, double(t.position.x));
        maxX = std::max(maxX, double(t.position.x));
        minY = std::min(minY, double(t.position.y));
        maxY = std::max(maxY, double(t.position.y));
        ++n;
    }
    if (n == 0) minX = maxX = minY = maxY = 0;
    const double width = maxX - minX, height = maxY - minY, count = double(std::max<size_t>(n, 1));
    double size = std::max(std::sqrt(width * height / count), std::max(width, height) / count);
    size = std::max({size, width / kMaxSide, height / kMaxSide, 1e-3});
    if (!std::isfinite(size)) size = std::numeric_limits<double>::max();
    originX_ = minX;
    originY_ = minY;
    cellSize_ = size;
    columns_ = static_cast<int>(std::min(std::floor(width / size), double(kMaxSide - 1))) + 1;
    rows_ = static_cast<int>(std::min(std::floor(height / size), double(kMaxSide - 1))) + 1;
    cells_.assign(static_cast<size_t>(columns_) * rows_, {});
    laidOutFor_ = tracked_.size();
    for (auto& [piece, t] : tracked_) {
        t.cell = -1;
        File(*const_cast<SceneObject*>(piece), t);
    }
}

int PieceIndex::Column(float x) const {
    const double c = std::floor((double(x) - originX_) / cellSize_);
    return !(c >= 0) ? 0 : c >= columns_ - 1 ? columns_ - 1 : static_cast<int>(c);
}

int PieceIndex::Row(float y) const {
    const double r = std::floor((double(y) - originY_) / cellSize_);
    return !(r >= 0) ? 0 : r >= rows_ - 1 ? rows_ - 1 : static_cast<int>(r);
}

int64_t PieceIndex::CellOf(Vec2 p) const {
    if (!Finite(p) || columns_ == 0) return -1;
    return static_cast<int64_t>(Row(p.y)) * columns_ + Column(p.x);
}

void PieceIndex::File(SceneObject& piece, Tracked& t) {
    t.cell = CellOf(t.position);
    if (t.cell >= 0) cells_[static_cast<size_t>(t.cell)].push_back({t.position, t.order, &piece});
}

void PieceIndex::Unfile(SceneObject& piece, Tracked& t) {
    if (t.cell < 0) return;
    std::vector<Entry>& cell = cells_[static_cast<size_t>(t.cell)];
    auto it = std::find_if(cell.begin(), cell.end(), [&](const Entry& e) { return e.piece == &piece; });
    if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
    }
    t.cell = -1;
}

SceneObject* PieceIndex::Nearest(Vec2 q, float bound) const {
    if (columns_ == 0 || !Finite(q) || !(bound > 0)) return nullptr;
    const int cx = Column(q.x), cy = Row(q.y);
    const int lastRing = std::max(std::max(cx, columns_ - 1 - cx), std::max(cy, rows_ - 1 - cy));
    float best = bound;
    const Entry* found = nullptr;
    auto visit = [&](int x, int y) {
        for (const Entry& e : cells_[static_cast<size_t>(y) * columns_ + x]) {
            const float d = Vec2::Distance(e.position, q);
            if (d < best || (d == best && found && e.order < found->order)) {
                best = d;
                found = &e;
            }
        }
    };
    for (int ring = 0; ring <= lastRing; ++ring) {
        VisitRing(cx, cy, ring, visit);
        if (UnseenLowerBound(q, cx, cy, ring) > best * (1 + kSlack) + kSlack) break;
    }
    return found ? found->piece : nullptr;
}

GridRings PieceIndex::Rings() const { return {originX_, originY_, cellSize_, columns_, rows_}; }

template <class Visit>
void PieceIndex::VisitRing(int cx, int cy, int ring, Visit& visit) const {
    Rings().ForEachCell(cx, cy, ring, visit);
}

double PieceIndex::UnseenLowerBound(Vec2 q, int cx, int cy, int ring) const {
    return Rings().UnseenLowerBound(double(q.x), double(q.y), cx, cy, ring);
}

}  // namespace game
