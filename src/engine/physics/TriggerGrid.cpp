#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CircleCollider2D.h"

namespace engine {

TriggerGrid::Cells TriggerGrid::Span(Vec2 center, float radius) const {
    auto cell = [this](float v) {
        return static_cast<int32_t>(std::clamp(std::floor(v / cellSize_), -1.0e9f, 1.0e9f));
    };
    Cells c;
    c.x0 = cell(center.x - radius);
    c.y0 = cell(center.y - radius);
    c.x1 = cell(center.x + radius);
    c.y1 = cell(center.y + radius);
    return c;
}

void TriggerGrid::Place(CircleCollider2D& circle, Vec2 center, float radius) {
    Cells& cells = circle.gridCells_;
    Cells span = Span(center, radius);
    if (cells.listed && span == cells) return;
    if (cells.listed) Unlist(circle, cells);
    for (int32_t x = span.x0; x <= span.x1; ++x)
        for (int32_t y = span.y0; y <= span.y1; ++y) cells_[Key(x, y)].push_back(&circle);
    span.listed = true;
    span.seen = cells.seen;
    cells = span;
}

void TriggerGrid::Remove(CircleCollider2D& circle) {
    Cells& cells = circle.gridCells_;
    if (!cells.listed) return;
    Unlist(circle, cells);
    cells.listed = false;
}

void TriggerGrid::Unlist(CircleCollider2D& circle, const Cells& cells) {
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            auto it = cells_.find(Key(x, y));
            if (it == cells_.end()) continue;
            std::vector<CircleCollider2D*>& in = it->second;
            if (auto found = std::find(in.begin(), in.end(), &circle); found != in.end()) {
                *found = in.back();
                in.pop_back();
            }
        }
}

void TriggerGrid::Near(CircleCollider2D& circle, std::vector<CircleCollider2D*>& out) {
    const Cells& cells = circle.gridCells_;
    if (!cells.listed) return;
    uint64_t search = ++search_;
    circle.gridCells_.seen = search;
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            auto it = cells_.find(Key(x, y));
            if (it == cells_.end()) continue;
            for (CircleCollider2D* other : it->second) {
                if (other->gridCells_.seen == search) continue;
                other->gridCells_.seen = search;
                out.push_back(other);
            }
        }
}

}  // namespace engine
