#pragma once
// The circles that take part in trigger contacts, kept in a uniform grid of square cells: each circle
// is listed in every cell its bounding box covers, so two circles that overlap share a cell. Moving a
// circle costs nothing until it crosses into other cells.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CircleCollider2D;

class TriggerGrid {
public:
    // The cells a circle is listed in (inclusive ranges), kept by the circle itself.
    struct Cells {
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool listed = false;
        uint64_t seen = 0;  // the last search that found it
        bool operator==(const Cells& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    };

    explicit TriggerGrid(float cellSize = 2) : cellSize_(cellSize) {}

    // Lists the circle at its new place (or first place).
    void Place(CircleCollider2D& circle, Vec2 center, float radius);
    void Remove(CircleCollider2D& circle);
    // Every other listed circle that shares a cell with this one, each once, appended to `out`.
    void Near(CircleCollider2D& circle, std::vector<CircleCollider2D*>& out);

private:
    static uint64_t Key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    Cells Span(Vec2 center, float radius) const;
    void Unlist(CircleCollider2D& circle, const Cells& cells);

    float cellSize_;
    uint64_t search_ = 0;
    // Cells emptied stay, so a circle going back and forth allocates nothing.
    std::unordered_map<uint64_t, std::vector<CircleCollider2D*>> cells_;
};

}  // namespace engine
