/*
 * Plain values that are passed by copy, with arithmetic that returns new values and compound
 * operators that change their left side. The Lerp functions clamp their factor to 0..1, and
 * LerpUnclamped is the one that does not. Angles are given in degrees and turned into radians
 * where the trigonometry needs them.
 */
#pragma once
// Small value types for positions, directions, sizes and colours, with the helpers game code uses.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, without a tolerance, so results that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared; the limit must then be squared too.
    constexpr float SqrLength() const { return x * x + y * y; }
    // A unit vector, or zero for vectors too short to normalise.
    Vec2 Normalized() const {
        float len = Length();
        // The threshold keeps a tiny length from being divided by. {3, 4} has length 5 and gives
        // {0.6, 0.8}.
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        // A factor outside the range stops at an end point: 1.5 gives the same result as 1.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Rotates counter-clockwise by the given angle in degrees.
    Vec2 Rotated(float degrees) const {
        // {1, 0} turned by 90 degrees gives {0, 1}, up to rounding, with y pointing up.
        float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
        return {x * c - y * s, x * s + y * c};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    // Drops z, so going to Vec2 and back to Vec3 loses the depth.
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float len = Length();
        // The same threshold as in Vec2: a vector too short gives zero, so callers that need a
        // direction must handle that.
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Multiplies component by component, unlike a dot product: {1, 2, 3} and {2, 2, 2} give {2, 4,
    // 6}.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A colour with components in 0..1.
struct Color {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended like the other channels, and colours are not weighted by it. Halfway
        // from White to Clear is therefore {0.5, 0.5, 0.5, 0.5}, a half-transparent grey.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; returns white for text it cannot read.
    static Color FromHex(const char* hex);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    // Its colour channels are black as well as its alpha zero. To fade without darkening, blend
    // towards WithAlpha(0) of the same colour.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Tints one colour by another. The alphas multiply too, so two half-transparent colours give
    // an alpha of 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// A factor outside 0..1 extrapolates: from 0 to 10 with 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on the target instead of overshooting: from 2 towards 10 in steps of 3 it gives 5,
// 8, 10. maxDelta should not be negative, as that would move away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds halves away from zero, the way the "0" number format does.
inline long RoundHalfAway(float v) { return std::lround(v); }
// Equal as stored bits: tells 0 from -0 and a NaN equals itself, for caches that must give back exactly
// what a fresh computation would.
inline bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace engine
