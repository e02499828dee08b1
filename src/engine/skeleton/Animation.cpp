/*
 * Samples keyframed timelines at a given time and writes the result into a skeleton's bones and
 * slots. For each timeline, Locate picks the surrounding keys and runs the progress between them
 * through the earlier key's curve, and Mix then blends their values. Bone values are built from
 * the set-up pose and not from the current one, so applying the same time twice does not
 * accumulate. World transforms are left alone; the skeleton has to update them afterwards.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Slot.h"

namespace engine {
namespace {

float Bezier(float a, float b, float t) {  // one axis of a cubic from 0 to 1 with controls a, b
    float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

// Finds where the key pair stands at `time`: the earlier key and the blend towards the next one.
struct KeySpan {
    const AnimationKey* from;
    const AnimationKey* to;
    float blend;
};

// Needs at least one key; both callers skip empty timelines first. Outside the keyed range both
// ends are the same key, so Mix returns that key's value unchanged.
KeySpan Locate(const std::vector<AnimationKey>& keys, float time) {
    if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0};
    // Finds the first key later than `time`. The two checks above ensure that it exists and has a
    // key before it. Where several keys share a time, the last of them becomes the earlier key.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    // With keys at 1 s and 3 s, time 1.5 gives (1.5 - 1) / 2 = 0.25, which the curve then
    // reshapes.
    float t = span > 0 ? (time - a.time) / span : 1;
    return {&a, &b, a.curve.Apply(t)};
}

float Mix(const KeySpan& k, int i) { return k.from->value[i] + (k.to->value[i] - k.from->value[i]) * k.blend; }

}  // namespace

float AnimationCurve::Apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear: return t;
        // Holds the earlier key's value for the whole span and jumps at its end.
        case Kind::Stepped: return t >= 1 ? 1.0f : 0.0f;
        case Kind::Eased: return EaseValue(ease, t);
        case Kind::Bezier: {
            // Solve x(s) = t by bisection (x is monotonic for controls inside 0..1), then read y(s).
            float lo = 0, hi = 1, s = t;
            // Each pass halves the interval, so 24 passes narrow s to about 6e-8, near the
            // precision of a float.
            for (int i = 0; i < 24; ++i) {
                s = (lo + hi) * 0.5f;
                if (Bezier(x1, x2, s) < t)
                    lo = s;
                else
                    hi = s;
            }
            return Bezier(y1, y2, s);
        }
    }
    return t;
}

namespace {

bool IsBoneLine(const AnimationTimeline& line) {
    using Kind = AnimationTimeline::Kind;
    return line.kind == Kind::Rotate || line.kind == Kind::Translate || line.kind == Kind::Scale;
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    ApplyBones(skeleton, time);
    ApplySlots(skeleton, time);
}

bool Animation::HasAttachmentKeys() const {
    for (const AnimationTimeline& line : timelines)
        if (line.kind == AnimationTimeline::Kind::Attachment && !line.keys.empty()) return true;
    return false;
}

void Animation::ApplyBones(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.Bones();
    for (const AnimationTimeline& line : timelines) {
        // A target past the last bone is skipped, so a timeline that does not fit this skeleton
        // leaves it unchanged.
        if (line.keys.empty() || !IsBoneLine(line) || line.target >= static_cast<int>(bones.size())) continue;
        KeySpan k = Locate(line.keys, time);
        Bone& b = bones[line.target];
        switch (line.kind) {
            case AnimationTimeline::Kind::Rotate:
                // A set-up rotation of 30 with keys 0 and 20, blended halfway, gives 30 + 10 = 40
                // degrees.
                b.rotation = b.Data().rotation + Mix(k, 0);
                break;
            case AnimationTimeline::Kind::Translate:
                b.x = b.Data().x + Mix(k, 0);
                b.y = b.Data().y + Mix(k, 1);
                break;
            case AnimationTimeline::Kind::Scale:
                b.scaleX = b.Data().scaleX * Mix(k, 0);
                b.scaleY = b.Data().scaleY * Mix(k, 1);
                break;
            default:
                break;
        }
    }
}

void Animation::ApplySlots(Skeleton& skeleton, float time) const {
    auto& slots = skeleton.Slots();
    for (const AnimationTimeline& line : timelines) {
        if (line.keys.empty() || IsBoneLine(line) || line.target >= static_cast<int>(slots.size())) continue;
        KeySpan k = Locate(line.keys, time);
        if (line.kind == AnimationTimeline::Kind::Color) {
            slots[line.target].color = {Mix(k, 0), Mix(k, 1), Mix(k, 2), Mix(k, 3)};
        } else {
            // Names cannot be blended, so the earlier key holds until the next key's time. Before
            // the first key both ends are that key, so its attachment already shows.
            const AnimationKey& key = time >= k.to->time ? *k.to : *k.from;
            skeleton.SetAttachment(slots[line.target], key.attachment);
        }
    }
}

}  // namespace engine
