#pragma once
// An axis-aligned rectangle: x, y is the corner with the smallest coordinates, w and h are non-negative.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
    static constexpr Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Touching edges count as overlapping.
    constexpr bool Overlaps(const Rect& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
    // The smallest rectangle holding both.
    Rect Union(const Rect& o) const {
        Vec2 mn{std::min(x, o.x), std::min(y, o.y)};
        Vec2 mx{std::max(x + w, o.x + o.w), std::max(y + h, o.y + o.h)};
        return FromMinMax(mn, mx);
    }
    Rect Expanded(float margin) const { return {x - margin, y - margin, w + 2 * margin, h + 2 * margin}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
