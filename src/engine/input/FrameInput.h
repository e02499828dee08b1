#pragma once
// The raw input of one frame as the input sources delivered it, before it takes effect: key changes,
// pointer changes and text editing in the order they came, and the controller's left stick. What a
// recording keeps of each frame and a replay puts back.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/TextInputEvent.h"

namespace engine {

struct FrameInput {
    std::vector<std::pair<Key, bool>> keys;  // key, down
    std::vector<PointerEvent> pointers;
    std::vector<TextInputEvent> text;
    Vec2 stick{};
};

}  // namespace engine
