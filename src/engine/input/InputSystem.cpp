/*
 * Runs Gather before NewFrame, so events it queues show this frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    Gather();
    Input::NewFrame();
}

}  // namespace engine
