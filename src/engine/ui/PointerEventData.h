#pragma once
// What the event system tells pointer handlers. Positions are canvas units: design pixels with the
// origin at the bottom-left of the canvas and y up, the space RectTransforms live in.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;            // -1 the mouse, 0.. touch fingers
    Vec2 position{};
    Vec2 delta{};                  // movement since the last event of this pointer
    Vec2 pressPosition{};
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a drag handler may clear it on initialize-potential-drag
    SceneObject* pointerEnter = nullptr;    // top-most object the pointer is over
    SceneObject* pointerPress = nullptr;    // object that took the press
    SceneObject* rawPointerPress = nullptr; // object hit by the press
    SceneObject* pointerDrag = nullptr;     // object that takes drags
    SceneObject* pointerClick = nullptr;    // object that takes the click
};

}  // namespace engine::ui
