/*
 * Input sources fill queues during a frame, and NewFrame turns them into the state that the query
 * methods read until the next NewFrame. An optional filter sees the queued input first and may
 * change it. All state sits in one global `g`, without locking. The controller stick, virtual axes
 * and triggered actions skip the queues and take effect at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {
constexpr size_t kKeys = size_t(Key::Count);

struct Binding {
    std::string_view action;
    std::array<Key, 4> keys;
};
// Fills unused binding slots. QueueKey drops Unknown keys, so such a slot does not read as pressed
// through it.
constexpr Key kNone = Key::Unknown;
constexpr std::array<Binding, 2> kBindings{{
    {"Attack", {Key::Space, Key::PadA, kNone, kNone}},
    {"Ultimate", {Key::E, Key::PadB, kNone, kNone}},
}};

struct State {
    // `held` lasts across frames, while `down` and `up` mark changes within the current frame
    // only.
    std::array<bool, kKeys> held{}, down{}, up{};
    std::vector<std::pair<Key, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointers, framePointers;
    std::map<int, Input::Pointer> pointers;
    // std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, float, std::less<>> virtualAxes;
    std::vector<std::string> queuedActions, frameActions;
    std::vector<TextInputEvent> queuedText, frameText;
    std::optional<Rect> textArea;
    Vec2 stick{};
    Vec2 mouse{};
};
State g;
// Kept outside State so that Reset does not remove it.
Input::FrameFilter g_filter;

// Hands the queued input to the filter and takes back what it leaves.
void FilterQueued() {
    // The queues are emptied into the frame and refilled from it, so whatever the filter removes
    // is gone and whatever it adds is treated like real input.
    FrameInput frame{std::exchange(g.queuedKeys, {}), std::exchange(g.queuedPointers, {}),
                     std::exchange(g.queuedText, {}), g.stick};
    g_filter(frame);
    g.queuedKeys = std::move(frame.keys);
    g.queuedPointers = std::move(frame.pointers);
    g.queuedText = std::move(frame.text);
    g.stick = frame.stick;
}

bool Held(Key k) { return g.held[size_t(k)]; }
float Pair(Key negA, Key negB, Key posA, Key posB) {
    // Gives -1, 0 or 1. Opposite directions cancel, and holding both keys of one direction still
    // counts once.
    return float((Held(posA) || Held(posB)) ? 1 : 0) - float((Held(negA) || Held(negB)) ? 1 : 0);
}
// Small values are cut to 0, but the rest is not rescaled, so the output jumps from 0 to the dead
// zone's edge.
float StickComponent(float v) { return std::fabs(v) < Input::kControllerDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

const Binding* FindBinding(std::string_view action) {
    for (const auto& b : kBindings)
        if (b.action == action) return &b;
    return nullptr;
}

void ApplyPointer(const PointerEvent& e) {
    if (e.id == PointerEvent::kMouseId) g.mouse = e.position;
    switch (e.type) {
        // Both positions start at the point of the press. A Move updates only `position`, so the
        // other keeps the starting point.
        case PointerEvent::Type::Down: g.pointers[e.id] = {e.id, e.position, e.position, true}; break;
        case PointerEvent::Type::Move:
            // Moves of a pointer that is not down, such as a hovering mouse, create no entry; for
            // the mouse, g.mouse has already been updated above.
            if (auto it = g.pointers.find(e.id); it != g.pointers.end()) it->second.position = e.position;
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel: g.pointers.erase(e.id); break;
    }
}
}  // namespace

void Input::QueueKey(Key key, bool down) {
    if (key != Key::Unknown && key != Key::Count) g.queuedKeys.emplace_back(key, down);
}
void Input::QueuePointer(PointerEvent event) { g.queuedPointers.push_back(event); }
void Input::QueueText(TextInputEvent event) { g.queuedText.push_back(std::move(event)); }
void Input::SetControllerStick(Vec2 stick) { g.stick = stick; }
// The value stays in force until it is set again; setting 0 hands the axis back to the devices.
void Input::SetVirtualAxis(std::string_view axis, float value) { g.virtualAxes[std::string(axis)] = value; }
// Goes straight into the current frame's list, so queries see it immediately and the next NewFrame
// clears it.
void Input::TriggerAction(std::string_view action) { g.frameActions.emplace_back(action); }

void Input::SetFrameFilter(FrameFilter filter) { g_filter = std::move(filter); }

void Input::NewFrame() {
    // Must run before the queues are consumed below, or the filter would have nothing to change.
    if (g_filter) FilterQueued();
    g.down.fill(false);
    g.up.fill(false);
    for (auto [key, isDown] : std::exchange(g.queuedKeys, {})) {
        size_t i = size_t(key);
        // Compared with `held` as it stands after the earlier events. A repeated press while held
        // gives no second `down`, and a press and release within one frame sets both `down` and
        // `up` and leaves the key not held.
        if (isDown && !g.held[i]) g.down[i] = true;
        if (!isDown && g.held[i]) g.up[i] = true;
        g.held[i] = isDown;
    }
    // The raw events are kept as well: a tap that begins and ends in one frame leaves no entry in
    // g.pointers and shows only here.
    g.framePointers = std::exchange(g.queuedPointers, {});
    for (const auto& e : g.framePointers) ApplyPointer(e);
    g.frameActions.clear();
    g.frameText = std::exchange(g.queuedText, {});
}

void Input::Reset() { g = State{}; }

bool Input::GetKey(Key key) { return key < Key::Count && g.held[size_t(key)]; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && g.down[size_t(key)]; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && g.up[size_t(key)]; }

float Input::DeviceAxis(std::string_view axis) {
    float keys = 0, stick = 0, pad = 0;
    if (axis == "Horizontal") {
        keys = Pair(Key::A, Key::Left, Key::D, Key::Right);
        stick = StickComponent(g.stick.x);
        pad = Pair(Key::PadDPadLeft, kNone, Key::PadDPadRight, kNone);
    } else if (axis == "Vertical") {
        keys = Pair(Key::S, Key::Down, Key::W, Key::Up);
        stick = StickComponent(g.stick.y);
        pad = Pair(Key::PadDPadDown, kNone, Key::PadDPadUp, kNone);
    }
    // The first source that is not 0 wins: keys, then stick, then D-pad. Holding A and D together
    // gives 0, so the stick decides. An unknown axis name gives 0.
    if (keys != 0) return keys;
    if (stick != 0) return stick;
    return pad;
}

float Input::GetAxisRaw(std::string_view axis) {
    // A virtual axis that is not 0 overrides the devices. With 0.3 set, the result is 0.3 even
    // while D is held.
    if (auto it = g.virtualAxes.find(axis); it != g.virtualAxes.end() && it->second != 0)
        return std::clamp(it->second, -1.0f, 1.0f);
    return DeviceAxis(axis);
}

bool Input::GetButton(std::string_view action) {
    const Binding* b = FindBinding(action);
    if (b && std::any_of(b->keys.begin(), b->keys.end(), [](Key k) { return k != kNone && Held(k); })) return true;
    // A triggered action counts as held for its frame, and it works for names that have no key
    // binding.
    return std::find(g.frameActions.begin(), g.frameActions.end(), action) != g.frameActions.end();
}

bool Input::ActionKeyDown(std::string_view action) {
    const Binding* b = FindBinding(action);
    // Looks at keys only, so an action raised by TriggerAction is not reported here, unlike in
    // GetButtonDown.
    return b && std::any_of(b->keys.begin(), b->keys.end(), [](Key k) { return k != kNone && g.down[size_t(k)]; });
}

bool Input::GetButtonDown(std::string_view action) {
    return ActionKeyDown(action) ||
           std::find(g.frameActions.begin(), g.frameActions.end(), action) != g.frameActions.end();
}

bool Input::BackKeyDown() {
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::AndroidBack) || GetKeyDown(Key::PadBack);
}

void Input::ConsumeKeyDown(Key key) {
    // Clears only the press: GetKey still reports the key as held, and no new `down` comes until
    // it is released and pressed again.
    if (key < Key::Count) g.down[size_t(key)] = false;
}

const std::vector<PointerEvent>& Input::PointerEvents() { return g.framePointers; }

std::optional<Input::Pointer> Input::GetPointer(int id) {
    auto it = g.pointers.find(id);
    // A released pointer is already gone in the frame of its Up event, so callers that need the
    // release read PointerEvents.
    if (it == g.pointers.end()) return std::nullopt;
    return it->second;
}

std::vector<Input::Pointer> Input::Pointers() {
    std::vector<Pointer> out;
    // The map orders the pointers by id, not by when they were pressed.
    for (const auto& [id, p] : g.pointers) out.push_back(p);
    return out;
}

Vec2 Input::MousePosition() { return g.mouse; }

const std::vector<TextInputEvent>& Input::TextEvents() { return g.frameText; }
void Input::SetTextInputArea(std::optional<Rect> area) { g.textArea = area; }
const std::optional<Rect>& Input::TextInputArea() { return g.textArea; }

}  // namespace engine
