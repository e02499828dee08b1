#pragma once
// One raw pointer change (mouse button or touch finger) in design pixels as Screen defines them:
// origin at the top-left of the design area, y down.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    static constexpr int kMouseId = -1;  // the left mouse button; touch fingers count from 0

    Type type = Type::Move;
    int id = kMouseId;
    Vec2 position{};
};

}  // namespace engine
