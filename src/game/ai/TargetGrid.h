#pragma once
// A snapshot of points (fighters or pieces) answering "the point nearest to q", by the same float
// distance and the same tie rule as a scan of the list in order, without the scan once the snapshot is
// asked often: the points are then filed under the cells of a uniform grid, searched ring by ring outward
// until no unseen cell can hold a point at the best distance found or nearer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "game/ai/GridRings.h"

namespace game {

template <class Point>
class TargetGrid {
public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // A snapshot is scanned for its first kScansBeforeFiling + smallSnapshot / size questions and filed
    // after that: filing costs a few scans, and a search costs about as much as scanning smallSnapshot
    // points, so a snapshot of a few dozen points is never worth filing.
    static constexpr int kScansBeforeFiling = 2;
    static constexpr int kSmallSnapshot = 1024;

    explicit TargetGrid(int smallSnapshot = kSmallSnapshot) : smallSnapshot_(smallSnapshot) {}

    // Starts a new snapshot.
    void Clear() {
        entries_.clear();
        queries_ = 0;
        filed_ = false;
    }
    // Adds a point; indices come in increasing order. A point with a coordinate that is not finite is
    // left out: its distance is never below another's.
    void Add(Point p, uint32_t index) {
        if (Finite(p)) entries_.push_back({p, index});
    }
    size_t Size() const { return entries_.size(); }
    bool Filed() const { return filed_; }

    // The point nearest to q among those for which accept(index) holds and whose distance is below
    // `bound`: the smallest distance wins, the lowest index among equal distances. kNone when none is.
    template <class Accept>
    uint32_t Nearest(Point q, float bound, Accept accept) {
        if (entries_.empty() || !(bound > 0)) return kNone;
        if (!filed_ && ++queries_ <= ScansBeforeFiling()) return Scan(q, bound, accept);
        if (!Finite(q)) return kNone;
        if (!filed_) File();
        return Search(q, bound, accept);
    }

private:
    struct Entry {
        Point point;
        uint32_t index;
    };
    struct Best {
        float distance;
        uint32_t index = kNone;
        bool Beaten(float d, uint32_t i) const { return d < distance || (d == distance && index != kNone && i < index); }
    };
    // Float distances carry a few units of rounding; the stop rule keeps this much margin.
    static constexpr double kSlack = 1e-5;
    static constexpr int kMaxSide = 4096;

    int ScansBeforeFiling() const {
        return kScansBeforeFiling + static_cast<int>(static_cast<size_t>(smallSnapshot_) / entries_.size());
    }

    static bool Finite(Point p) {
        if constexpr (requires { p.z; })
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        else
            return std::isfinite(p.x) && std::isfinite(p.y);
    }

    template <class Accept>
    uint32_t Scan(Point q, float bound, Accept& accept) const {
        Best best{bound};
        for (const Entry& e : entries_) Consider(e, q, best, accept);
        return best.index;
    }

    template <class Accept>
    static void Consider(const Entry& e, Point q, Best& best, Accept& accept) {
        const float d = Point::Distance(e.point, q);
        if (best.Beaten(d, e.index) && accept(e.index)) best = {d, e.index};
    }

    template <class Accept>
    uint32_t Search(Point q, float bound, Accept& accept) const {
        const int cx = CellColumn(q.x), cy = CellRow(q.y);
        const int lastRing = std::max(std::max(cx, columns_ - 1 - cx), std::max(cy, rows_ - 1 - cy));
        Best best{bound};
        auto visit = [&](int x, int y) {
            const size_t cell = static_cast<size_t>(y) * columns_ + x;
            for (uint32_t e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) Consider(cells_[e], q, best, accept);
        };
        for (int ring = 0; ring <= lastRing; ++ring) {
            VisitRing(cx, cy, ring, visit);
            if (UnseenLowerBound(q, cx, cy, ring) > best.distance * (1 + kSlack) + kSlack) break;
        }
        return best.index;
    }

    static int Clamp(double c, int count) {
        if (!(c >= 0)) return 0;
        if (c >= count - 1) return count - 1;
        return static_cast<int>(c);
    }
    int CellColumn(float x) const { return Clamp(std::floor((double(x) - originX_) / cellSize_), columns_); }
    int CellRow(float y) const { return Clamp(std::floor((double(y) - originY_) / cellSize_), rows_); }

    void File() {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (const Entry& e : entries_) {
            minX = std::min(minX, double(e.point.x));
            maxX = std::max(maxX, double(e.point.x));
            minY = std::min(minY, double(e.point.y));
            maxY = std::max(maxY, double(e.point.y));
        }
        originX_ = minX;
        originY_ = minY;
        SizeCells(maxX - minX, maxY - minY);
        SortIntoCells();
        filed_ = true;
    }

    // About one point a cell over the box the points cover (a row of cells when they lie on a line).
    void SizeCells(double width, double height) {
        const double n = static_cast<double>(entries_.size());
        double size = std::max(std::sqrt(width * height / n), std::max(width, height) / n);
        size = std::max({size, width / kMaxSide, height / kMaxSide, 1e-6});
        if (!std::isfinite(size)) size = std::numeric_limits<double>::max();
        cellSize_ = size;
        columns_ = static_cast<int>(std::min(std::floor(width / size), double(kMaxSide - 1))) + 1;
        rows_ = static_cast<int>(std::min(std::floor(height / size), double(kMaxSide - 1))) + 1;
    }

    // A counting sort by cell keeps each cell's points in list order.
    void SortIntoCells() {
        cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
        cellOf_.resize(entries_.size());
        for (size_t e = 0; e < entries_.size(); ++e) {
            cellOf_[e] = static_cast<uint32_t>(CellRow(entries_[e].point.y) * columns_ + CellColumn(entries_[e].point.x));
            ++cellStart_[cellOf_[e] + 1];
        }
        for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
        cells_.resize(entries_.size());
        next_.assign(cellStart_.begin(), cellStart_.end() - 1);
        for (size_t e = 0; e < entries_.size(); ++e) cells_[next_[cellOf_[e]]++] = entries_[e];
    }

    GridRings Rings() const { return {originX_, originY_, cellSize_, columns_, rows_}; }
    template <class Visit>
    void VisitRing(int cx, int cy, int ring, Visit& visit) const { Rings().ForEachCell(cx, cy, ring, visit); }
    double UnseenLowerBound(Point q, int cx, int cy, int ring) const {
        return Rings().UnseenLowerBound(double(q.x), double(q.y), cx, cy, ring);
    }

    std::vector<Entry> entries_, cells_;
    std::vector<uint32_t> cellOf_, cellStart_, next_;
    double originX_ = 0, originY_ = 0, cellSize_ = 1;
    int columns_ = 0, rows_ = 0;
    int smallSnapshot_;
    int queries_ = 0;
    bool filed_ = false;
};

}  // namespace game
