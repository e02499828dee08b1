#pragma once
// Clips drawing and pointer hits of its children to its own rectangle (scroll view viewports).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectMask2D : public Component {
public:
    // Whether a canvas point is inside every enabled mask above `object`.
    static bool PassesMasks(const SceneObject& object, Vec2 canvasPoint);
};

}  // namespace engine::ui
