#pragma once
// Easing curves for tweens: the standard Penner set. EaseValue maps a progress 0..1 to an eased 0..1
// (back, elastic and bounce overshoot inside the range on purpose).
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// t is clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
