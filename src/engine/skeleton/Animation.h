#pragma once
// A keyframed animation of a skeleton: per bone rotate / translate / scale (relative to the set-up
// pose: degrees added, units added, factors multiplied) and per slot colour and attachment keys.
// Between two keys the value follows the earlier key's curve: linear, stepped, a cubic bezier
// (x1, y1, x2, y2 as in CSS) or one of the tween eases.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Skeleton;

struct AnimationCurve {
    enum class Kind { Linear, Stepped, Bezier, Eased };
    Kind kind = Kind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    engine::Ease ease = engine::Ease::Linear;
    // Progress 0..1 between two keys -> blend factor.
    float Apply(float t) const;
};

struct AnimationKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // rotate: [0]; translate/scale: [0], [1]; colour: r g b a
    std::string attachment;         // attachment keys; empty hides the slot
    AnimationCurve curve;
};

struct AnimationTimeline {
    enum class Kind { Rotate, Translate, Scale, Color, Attachment };
    Kind kind = Kind::Rotate;
    int target = 0;  // bone index, or slot index for Color and Attachment
    std::vector<AnimationKey> keys;  // sorted by time
};

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<AnimationTimeline> timelines;

    // Poses the skeleton at `time` seconds (clamped to the keys).
    void Apply(Skeleton& skeleton, float time) const;
    // The two halves of Apply, which touch disjoint state: the bones' local poses, and the slots'
    // colours and attachments. Applying both, in either order, equals Apply.
    void ApplyBones(Skeleton& skeleton, float time) const;
    void ApplySlots(Skeleton& skeleton, float time) const;
    bool HasAttachmentKeys() const;
};

}  // namespace engine
