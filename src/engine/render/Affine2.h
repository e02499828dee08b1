#pragma once
// A 2D affine transform (rotation, scale, shear, translation): x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Canvas2D keeps one as its current transform from drawing units to output pixels.
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static constexpr Affine2 Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    // Counter-clockwise in a y-up space (clockwise on a y-down screen).
    static Affine2 Rotate(float degrees) {
        float cs = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation, then rotation, then scale applied to a point: the usual object transform.
    static Affine2 TRS(Vec2 position, float degrees, Vec2 scale) {
        return Translate(position) * Rotate(degrees) * Scale(scale);
    }

    // The mapping that takes (0,0), (1,0) and (0,1) to the xy of the three given world points, in that order.
    static Affine2 FromAxisPoints(const std::array<Vec3, 3>& points) {
        Vec2 origin = points[0].xy();
        Vec2 ex = points[1].xy() - origin;
        Vec2 ey = points[2].xy() - origin;
        return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
    }

    // (this * o)(p) == this(o(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // Mean length of the two axes: output units per input unit for round shapes.
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return Identity();
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    constexpr bool operator==(const Affine2&) const = default;
};

}  // namespace engine
