#pragma once
// Reads the SDL event queue once per frame in the Input phase (when SDL video is up) and feeds Input:
// keyboard, mouse, touch fingers and game controllers (hot-plugged). The Application watches the same
// events as they arrive (quit, F11, focus and minimise pause the scene); this source is the one that
// takes them off the queue. Other modules can hear every event it reads through AddListener.
// Text input (typed text, the input method's composition, editing keys with their repeats, Ctrl+V) is
// switched on only while a text field asks for it (Input::TextInputArea), so the system's input method
// stays out of the way of play.
#include <SDL_events.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/render/Rect.h"

struct _SDL_GameController;

namespace engine {

class Scene;

class SdlInputSource : public InputSystem {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    explicit SdlInputSource(Scene& scene) : scene_(&scene) {}
    Scene& GetScene() const { return *scene_; }
    ~SdlInputSource() override;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Reads all waiting events now.
    void Pump();
    bool QuitRequested() const { return quit_; }
    size_t ControllerCount() const { return controllers_.size(); }

    // Our key for an SDL key code (Key::Unknown when the game does not use it).
    static Key MapKey(SDL_Keycode code);
    static Key MapControllerButton(Uint8 button);

protected:
    void Gather() override { Pump(); }

private:
    void Handle(const SDL_Event& e);
    void HandleController(const SDL_Event& e);
    int FingerSlot(SDL_FingerID finger, bool assign);
    void OpenControllers();
    void HandleTextKey(const SDL_KeyboardEvent& key);
    void FollowTextInputArea();

    Scene* scene_;
    std::vector<Listener> listeners_;
    std::map<SDL_JoystickID, _SDL_GameController*> controllers_;
    std::map<SDL_FingerID, int> fingers_;
    bool controllersReady_ = false;
    bool controllerSubsystem_ = false;
    bool quit_ = false;
    bool textInputOn_ = true;  // SDL starts with text input on where it has a keyboard
    std::optional<Rect> textArea_;
};

}  // namespace engine
