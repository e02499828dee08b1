/*
 * Translates SDL events into the engine's queued input. Pump first matches SDL's text input state
 * to the focused field, then drains the event queue, handing each event to Handle and after that
 * to the listeners. Handle deals with keys, text, mouse and touch itself and passes the rest to
 * HandleController. Pointer positions are converted to design pixels on the way, and SDL's finger
 * ids are replaced by small slot numbers. Open controllers are owned here and closed when they are
 * unplugged or the source is destroyed.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// SDL axis readings reach 32767, so a stick pushed fully right gives 1.
constexpr float kStickScale = 1.0f / 32767.0f;

void QueueMouse(PointerEvent::Type type, int x, int y) {
    Input::QueuePointer({type, PointerEvent::kMouseId, Screen::WindowPointToDesign({float(x), float(y)})});
}
}  // namespace

SdlInputSource::~SdlInputSource() {
    // Controllers are closed before their subsystem goes down. The subsystem is quit only if this
    // object started it, since SDL counts the initialisations.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::OpenControllers() {
    // Set before the attempt, so a failure is logged once and not retried on every pump.
    controllersReady_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("input: no game controller support: ") + SDL_GetError());
        return;
    }
    controllerSubsystem_ = true;
    // Controllers already plugged in arrive as "device added" events on the first pump.
}

void SdlInputSource::Pump() {
    // Nothing is polled until the video subsystem runs, since window events come from it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!controllersReady_) OpenControllers();
    // Runs before polling, so this pump's text events are kept or dropped according to the field
    // focused now.
    FollowTextInputArea();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        for (const auto& listener : listeners_) listener(e);
    }
}

// Gives each touching finger the lowest free slot: with 0 and 1 down, lifting 0 lets the next
// finger take 0 while the other stays 1. Only a finger-down may assign a slot. An unknown finger
// otherwise gets -2, which is distinct from the mouse's -1.
int SdlInputSource::FingerSlot(SDL_FingerID finger, bool assign) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!assign) return -2;
    int slot = 0;
    auto taken = [this](int candidate) {
        for (const auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    while (taken(slot)) ++slot;
    fingers_[finger] = slot;
    return slot;
}

void SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped for game keys but still reaches HandleTextKey, so holding
            // Backspace keeps deleting.
            if (!e.key.repeat) Input::QueueKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN && textInputOn_) HandleTextKey(e.key);
            break;
        case SDL_TEXTINPUT:
            if (textInputOn_) Input::QueueText({TextInputEvent::Kind::Insert, e.text.text});
            break;
        case SDL_TEXTEDITING:
            if (textInputOn_) Input::QueueText({TextInputEvent::Kind::Compose, e.edit.text});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report touches as mouse events under this id. Skipping them keeps one
            // finger from arriving as two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            QueueMouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, e.button.x,
                       e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) QueueMouse(PointerEvent::Type::Move, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) break;
            auto type = down ? PointerEvent::Type::Down
                             : (e.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move);
            Input::QueuePointer({type, slot, Screen::NormalizedToDesign({e.tfinger.x, e.tfinger.y})});
            // The slot is freed only after the Up event has been queued under it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default: HandleController(e); break;
    }
}

void SdlInputSource::HandleController(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // For an added device "which" is a device index, while later events carry the
                // instance id. The map is therefore keyed by instance id, which the removal and
                // axis cases look up.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                Log::Debug(std::string("input: controller connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // An unplugged controller cannot report its buttons as released, so every pad key
                // is let go here and the stick centred. The loop needs the pad keys to stay
                // contiguous in Key, from PadA to PadDPadRight.
                for (int k = int(Key::PadA); k <= int(Key::PadDPadRight); ++k) Input::QueueKey(Key(k), false);
                Input::SetControllerStick({});
                Log::Debug("input: controller disconnected");
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Input::QueueKey(MapControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                auto it = controllers_.find(e.caxis.which);
                if (it == controllers_.end()) break;
                // An event covers one axis, but SetControllerStick takes both, so both are read
                // from the controller.
                float x = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX) * kStickScale;
                float y = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY) * kStickScale;
                // SDL's y axis grows downwards and Input expects up as positive, hence the sign
                // change.
                Input::SetControllerStick({x, -y});
            }
            break;
        default: break;
    }
}

// Covers editing keys, which produce no SDL_TEXTINPUT event. Typed characters arrive through that
// event, so they are not queued here.
void SdlInputSource::HandleTextKey(const SDL_KeyboardEvent& key) {
    using Kind = TextInputEvent::Kind;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE: Input::QueueText({Kind::Backspace, {}}); break;
        case SDLK_DELETE: Input::QueueText({Kind::Delete, {}}); break;
        case SDLK_LEFT: Input::QueueText({Kind::Left, {}}); break;
        case SDLK_RIGHT: Input::QueueText({Kind::Right, {}}); break;
        case SDLK_HOME: Input::QueueText({Kind::Home, {}}); break;
        case SDLK_END: Input::QueueText({Kind::End, {}}); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // A held Return submits once, while the editing keys above repeat.
            if (!key.repeat) Input::QueueText({Kind::Submit, {}});
            break;
        case SDLK_v:
            // Without Ctrl this is an ordinary letter and arrives as text input.
            if ((key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                char* clip = SDL_GetClipboardText();
                if (clip) Input::QueueText({Kind::Insert, clip});
                // SDL hands over ownership of the clipboard string, so it must be freed with
                // SDL_free, which accepts null.
                SDL_free(clip);
            }
            break;
        default: break;
    }
}

void SdlInputSource::FollowTextInputArea() {
    const std::optional<Rect>& wanted = Input::TextInputArea();
    if (!wanted) {
        if (textInputOn_) SDL_StopTextInput();
        textInputOn_ = false;
        // Forgetting the area makes the next focused field send its rectangle again, even if it is
        // the same one.
        textArea_.reset();
        return;
    }
    if (!textInputOn_) SDL_StartTextInput();
    textInputOn_ = true;
    // SDL is told about the area only when it changes, not on every pump.
    if (textArea_ == wanted) return;
    textArea_ = wanted;
    // The input method's candidate window goes just below the field (window points).
    float density = Screen::PixelDensity() > 0 ? Screen::PixelDensity() : 1.0f;
    // Design pixels become framebuffer pixels, then window points: at density 2, pixel 400 is
    // point 200. A density of zero or less counts as 1.
    Vec2 min = Screen::DesignToPixels().Apply(wanted->Min()) * (1.0f / density);
    Vec2 max = Screen::DesignToPixels().Apply(wanted->Max()) * (1.0f / density);
    SDL_Rect r{int(min.x), int(min.y), int(max.x - min.x), int(max.y - min.y)};
    SDL_SetTextInputRect(&r);
}

Key SdlInputSource::MapKey(SDL_Keycode code) {
    // Letters, digits and F1 to F12 are consecutive both in SDL and in Key, so the offset carries
    // over: SDLK_c is 2 past SDLK_a, giving Key::C. Reordering those runs in Key would break this.
    if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        // SDL reports Android's back button with this key code.
        case SDLK_AC_BACK: return Key::AndroidBack;
        default: return Key::Unknown;
    }
}

Key SdlInputSource::MapControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadDPadRight;
        // Buttons without an entry in Key, such as the guide button, become Unknown.
        default: return Key::Unknown;
    }
}

}  // namespace engine
