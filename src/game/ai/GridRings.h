#pragma once
// The square rings of cells around a cell of a uniform grid, walked outward by the nearest-point
// searches, and how near a point in a cell outside a ring can be.
#include <algorithm>
#include <limits>

namespace game {

struct GridRings {
    double originX = 0, originY = 0, cellSize = 1;
    int columns = 0, rows = 0;

    // Calls visit(column, row) for every cell of the grid at Chebyshev distance `ring` from (cx, cy).
    template <class Visit>
    void ForEachCell(int cx, int cy, int ring, Visit& visit) const {
        if (ring == 0) {
            visit(cx, cy);
            return;
        }
        const int x0 = std::max(cx - ring, 0), x1 = std::min(cx + ring, columns - 1);
        if (cy - ring >= 0)
            for (int x = x0; x <= x1; ++x) visit(x, cy - ring);
        if (cy + ring < rows)
            for (int x = x0; x <= x1; ++x) visit(x, cy + ring);
        const int y0 = std::max(cy - ring + 1, 0), y1 = std::min(cy + ring - 1, rows - 1);
        if (cx - ring >= 0)
            for (int y = y0; y <= y1; ++y) visit(cx - ring, y);
        if (cx + ring < columns)
            for (int y = y0; y <= y1; ++y) visit(cx + ring, y);
    }

    // No point outside the square of cells within `ring` of (cx, cy) is nearer to (x, y) than this; a
    // point beyond the grid's box lies in an edge cell and only farther out than that cell's inner edge.
    double UnseenLowerBound(double x, double y, int cx, int cy, int ring) const {
        double bound = std::numeric_limits<double>::infinity();
        if (cx - ring > 0) bound = std::min(bound, x - (originX + (cx - ring) * cellSize));
        if (cx + ring < columns - 1) bound = std::min(bound, originX + (cx + ring + 1) * cellSize - x);
        if (cy - ring > 0) bound = std::min(bound, y - (originY + (cy - ring) * cellSize));
        if (cy + ring < rows - 1) bound = std::min(bound, originY + (cy + ring + 1) * cellSize - y);
        return bound;
    }
};

}  // namespace game
