#pragma once
// A shake of a 2D or 3D value around where it was when the shake began: a random zig-zag of
// `vibrato` points per second whose reach can fade out, ending exactly on the start value.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

struct ShakeSettings {
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;  // degrees of spread around the opposite direction
    bool snapping = false;  // round to whole units
    bool fadeOut = true;
};

class ShakeTween : public TweenCore {
public:
    ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, float seconds, ShakeSettings settings);

protected:
    void Startup() override;
    void Render(float from, float to) override;

private:
    Vec3 OffsetAt(float cycleTime) const;

    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    ShakeSettings settings_;
    Vec3 start_{};
    std::vector<Vec2> points_;  // offsets; the last is zero
};

}  // namespace engine
