#pragma once
// The input state read by game code: keys, the two steering axes, named actions, the back key and
// pointers in design pixels (Screen's: top-left origin, y down). Events are queued by an input source
// (SDL or a test) and become visible at the start of the next frame (Input::NewFrame, run by
// InputSystem in the Input phase).
//
// Axes: "Horizontal" and "Vertical" in -1..1. A held on-screen joystick wins; otherwise the keyboard
// (WASD and arrows), then a game controller's left stick, then its d-pad.
// Actions: "Attack" (Space, controller A), "Ultimate" (E, controller B); on-screen buttons bound
// to an action report it too (see Button::action).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/TextInputEvent.h"
#include "engine/render/Rect.h"

namespace engine {

class Input {
public:
    struct Pointer {
        int id = PointerEvent::kMouseId;
        Vec2 position{};
        Vec2 pressPosition{};
        bool pressed = false;
    };

    // Feeding (input sources and tests).
    static void QueueKey(Key key, bool down);
    static void QueuePointer(PointerEvent event);
    static void SetControllerStick(Vec2 stick);  // raw left stick, -1..1 each, y up
    static void SetVirtualAxis(std::string_view axis, float value);  // the on-screen joystick
    static void QueueText(TextInputEvent event);
    // Reports an action as pressed this frame (an on-screen button bound to it was clicked).
    static void TriggerAction(std::string_view action);
    static void NewFrame();
    static void Reset();
    // Sees (and may replace) each frame's raw input in NewFrame before it takes effect; empty: none.
    using FrameFilter = std::function<void(FrameInput&)>;
    static void SetFrameFilter(FrameFilter filter);

    // Queries.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static float GetAxisRaw(std::string_view axis);
    // Keyboard and controller only, without the on-screen joystick.
    static float DeviceAxis(std::string_view axis);
    static bool GetButton(std::string_view action);
    static bool GetButtonDown(std::string_view action);
    // Pressed this frame by a key or controller button (not by an on-screen button).
    static bool ActionKeyDown(std::string_view action);
    static bool BackKeyDown();
    // Takes a key press of this frame away from everyone who reads input after this call (a view drawn
    // over the game took it).
    static void ConsumeKeyDown(Key key);

    // Pointer changes of this frame, in the order they happened.
    static const std::vector<PointerEvent>& PointerEvents();
    static std::optional<Pointer> GetPointer(int id);
    static std::vector<Pointer> Pointers();
    // Last known mouse position (design pixels), pressed or not.
    static Vec2 MousePosition();

    // Text editing of this frame, in the order it happened.
    static const std::vector<TextInputEvent>& TextEvents();
    // A focused text field asks for text input (the system keyboard or input method) over its area in
    // design pixels (y down); nullopt when no field is focused. The input source follows it.
    static void SetTextInputArea(std::optional<Rect> area);
    static const std::optional<Rect>& TextInputArea();

    static constexpr float kControllerDeadZone = 0.2f;
};

}  // namespace engine
