/*
 * Computes the box around a shape in its attachment's space. LocalExtent measures the plain shape
 * around its own origin, and Bounds widens that for the outline, transforms the corners and boxes
 * them again. The result can be larger than the drawn shape.
 */
#include "engine/skeleton/Attachment.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Rect LocalExtent(const Shape& s) {
    switch (s.kind) {
        case ShapeKind::Circle:
        case ShapeKind::Star:
        case ShapeKind::Arc:
        // The full circle is used even for a partial arc.
        case ShapeKind::Glow: return Rect::FromCenter({}, {2 * s.radius, 2 * s.radius});
        case ShapeKind::Ellipse: return Rect::FromCenter({}, {2 * s.radii.x, 2 * s.radii.y});
        case ShapeKind::Rect: return Rect::FromCenter({}, s.size);
        case ShapeKind::Text: {
            // Estimates the width at 0.6 of the text size per byte: 4 bytes at size 0.5 give 1.2.
            // Empty text counts as one byte, and multi-byte characters widen the box.
            float w = s.textSize * 0.6f * static_cast<float>(std::max<size_t>(s.text.size(), 1));
            return Rect::FromCenter({}, {w, s.textSize});
        }
        case ShapeKind::Polygon:
        case ShapeKind::Line: {
            if (s.points.empty()) return {};
            Vec2 mn = s.points[0], mx = s.points[0];
            for (Vec2 p : s.points) {
                mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
                mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
            }
            return Rect::FromMinMax(mn, mx);
        }
    }
    return {};
}

}  // namespace

Rect Shape::Bounds() const {
    Rect local = LocalExtent(*this).Expanded(lineWidth * 0.5f);
    Vec2 corners[4] = {local.Min(), {local.x + local.w, local.y}, local.Max(), {local.x, local.y + local.h}};
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        // Scale, then rotation, then offset. The outline was added before this, so it is scaled
        // too.
        Vec2 p = Vec2{c.x * scale.x, c.y * scale.y}.Rotated(rotation) + offset;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

}  // namespace engine
