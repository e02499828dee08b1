#pragma once
// Reads the SDL event queue once per frame (when SDL video is up) and feeds Input: keyboard, mouse,
// touch fingers and game controllers (hot-plugged). It owns the SDL event pump: other modules hear
// every event through AddListener (the renderer takes its window events there). Going to the
// background or minimising pauses the scene and coming back resumes it; while the scene is paused the
// frame loop must keep calling Pump() so the resume is seen.
#include <SDL_events.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

struct _SDL_GameController;

namespace engine {

class Scene;

class SdlInputSource : public InputSystem {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    explicit SdlInputSource(Scene& scene) : scene_(&scene) {}
    ~SdlInputSource() override;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Reads all waiting events now (also used while the scene is paused).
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
    void HandleLifecycle(const SDL_Event& e);
    int FingerSlot(SDL_FingerID finger, bool assign);
    void OpenControllers();

    Scene* scene_;
    std::vector<Listener> listeners_;
    std::map<SDL_JoystickID, _SDL_GameController*> controllers_;
    std::map<SDL_FingerID, int> fingers_;
    bool controllersReady_ = false;
    bool quit_ = false;
};

}  // namespace engine
