#pragma once
// The frame loop the game runs in. It opens the data folder and its log file, seeds the generator, makes
// the scene with its Renderer, lets the game build its content, then runs frames:
//   windowed: real time, paced by sleeping to Time::TargetFrameRate() (vsync off); losing focus or
//             being minimised pauses the scene (Scene::SetPaused), getting it back resumes; F11 toggles
//             fullscreen; closing the window quits.
//   headless: no window and no audio device; fixed steps of 1/60 s as fast as possible.
// --seconds T ends the run after T seconds of game time; --screenshot FILE writes the frame shown at the
// end as PNG (headless: that one frame is drawn offscreen).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/AppOptions.h"

union SDL_Event;

namespace engine {

class Scene;
class Renderer;
class Window;
class Image;

class Application {
public:
    static constexpr float kHeadlessStep = 1.0f / 60.0f;

    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* Current();

    const AppOptions& Options() const { return options_; }
    bool Headless() const { return options_.headless; }
    // The data folder (created on start).
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // Makes the scene, calls `build` to fill it, runs frames until quit; returns the exit code.
    int Run(const std::function<void(Scene&)>& build);
    void Quit(int exitCode = 0);
    // Switches between window and fullscreen before the next frame (as F11 does).
    void RequestFullscreenToggle() { toggleFullscreen_ = true; }

    Scene* GetScene() const { return scene_.get(); }
    Renderer* GetRenderer() const { return renderer_; }
    Window* GetWindow() const { return window_; }
    // Game time the loop has run (seconds of unpaused frames).
    double RunTime() const { return runTime_; }
    // Frames the loop has run.
    int64_t Frames() const { return frames_; }

    // Called with every SDL event the loop sees (windowed runs), before the application handles it.
    // Events stay in SDL's queue for whoever polls them.
    using EventHook = std::function<void(const SDL_Event&)>;
    void AddEventHook(EventHook hook);

    // Decides each frame's time step (recording and replay): called with the step the loop would take,
    // returns the step to take, or nullopt to end the run before that frame.
    using StepFilter = std::function<std::optional<float>(float)>;
    void SetStepFilter(StepFilter filter) { stepFilter_ = std::move(filter); }

private:
    void Setup();
    void OpenWindow();
    void RunWindowed();
    void RunHeadless();
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    void FocusChanged(bool focused);
    bool TimeUp() const;
    std::optional<float> Step(float step);
    void WriteScreenshot();
    void SaveScreenshot(const Image& frame);
    static int EventWatch(void* self, SDL_Event* event);

    AppOptions options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Scene> scene_;
    Renderer* renderer_ = nullptr;
    Window* window_ = nullptr;
    std::vector<EventHook> hooks_;
    StepFilter stepFilter_;
    double runTime_ = 0;
    int64_t frames_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool focused_ = true;
    bool minimised_ = false;
    bool sdlStarted_ = false;
    bool screenshotDone_ = false;
    bool logOpened_ = false;
    bool toggleFullscreen_ = false;
};

}  // namespace engine
