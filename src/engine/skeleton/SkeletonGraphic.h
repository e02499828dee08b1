#pragma once
// The UI variant of a skeleton: drawn in the UI pass inside its object's rectangle. For now it
// shares everything with the world component.
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

class SkeletonGraphic : public SkeletonAnimation {
public:
    using SkeletonAnimation::SkeletonAnimation;
};

}  // namespace engine
