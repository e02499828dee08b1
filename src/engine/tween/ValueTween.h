#pragma once
// A tween of one value reached through a getter and a setter: floats, 2D and 3D vectors, colours.
// The start value is read on the first step (after the delay), so chained tweens start where the
// previous one ended.
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class T>
class ValueTween : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // `shape` turns the captured start value into the end value (used by fades that only move alpha).
    ValueTween(Getter get, Setter set, T to, float seconds)
        : get_(std::move(get)), set_(std::move(set)), end_(to) {
        duration = seconds;
    }
    void SetEndFromStart(std::function<T(T)> shape) { shape_ = std::move(shape); }

protected:
    void Startup() override {
        if (get_) start_ = get_();
        if (shape_) end_ = shape_(start_);
    }
    void Render(float, float to) override {
        if (set_) set_(TweenLerp(start_, end_, Eased(to)));
    }

private:
    Getter get_;
    Setter set_;
    std::function<T(T)> shape_;
    T start_{};
    T end_{};
};

}  // namespace engine
