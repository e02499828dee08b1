/*
 * Shakes a value in x and y around the value it had at the start. Startup reads that value and
 * draws the whole random path once; Render then only interpolates along it, so the same time gives
 * the same offset in every cycle and in both directions.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

ShakeTween::ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, float seconds,
                       ShakeSettings settings)
    : get_(std::move(get)), set_(std::move(set)), settings_(settings) {
    duration = seconds;
    ease = Ease::Linear;
}

void ShakeTween::Startup() {
    if (get_) start_ = get_();
    // Vibrato 10 over 0.5 s gives 5 points: four random ones and the closing zero. The minimum of
    // 2 keeps count - 1 from being zero in the fade division.
    int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(settings_.vibrato) * duration)));
    float randomness = std::clamp(settings_.randomness, 0.0f, 180.0f);
    float angle = Random::Range(0.0f, 360.0f);
    points_.clear();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
        float reach = settings_.strength;
        // With 5 points the reach is scaled by 1, 0.75, 0.5 and 0.25.
        if (settings_.fadeOut) reach *= static_cast<float>(count - 1 - i) / static_cast<float>(count - 1);
        points_.push_back(Vec2{reach, 0}.Rotated(angle));
    }
    points_.push_back({});
}

Vec3 ShakeTween::OffsetAt(float cycleTime) const {
    if (points_.empty() || duration <= 0) return {};
    float segments = static_cast<float>(points_.size());
    float u = std::clamp(EaseValue(ease, cycleTime / duration), 0.0f, 1.0f) * segments;
    // With 5 points, half the time gives u = 2.5: index 2, halfway from the second point to the
    // third. At the end u is 5, and the limit keeps index at 4 with local 1, the closing zero.
    size_t index = std::min(static_cast<size_t>(u), points_.size() - 1);
    float local = u - static_cast<float>(index);
    Vec2 from = index == 0 ? Vec2{} : points_[index - 1];
    Vec2 offset = from + (points_[index] - from) * local;
    return Vec3{offset.x, offset.y, 0};
}

void ShakeTween::Render(float, float to) {
    if (!set_) return;
    Vec3 value = start_ + OffsetAt(to);
    if (duration <= 0 || to >= duration) value = start_;
    if (settings_.snapping) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    set_(value);
}

}  // namespace engine
