/*
 * Takes one game from start-up to its exit code. Run calls Setup, makes the scene and its
 * Renderer, opens a window unless headless, has the caller fill the scene, then enters one of two
 * loops. Both loops pass the step through Step, tick the scene and add to runTime_, which TimeUp
 * compares with the limit. In windowed runs SDL events come in through EventWatch and set state
 * the loop acts on later. The Renderer lives in the scene and holds the window, so renderer_ and
 * window_ are borrowed pointers.
 */
#include "engine/app/Application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/HugePages.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/image/Png.h"
#include "engine/render/Font.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/storage/DataDir.h"

namespace engine {
namespace {
Application* g_current = nullptr;
constexpr size_t kUnreadEventLimit = 4096;

// A scene's working set keeps growing over its first seconds (spawns, first bursts, longer lists): a look
// after frames 64, 128, 256, ... moves what grew onto huge pages, for the price of a few reads in all.
void KeepOnHugePages(int64_t frames) {
    // A power of two has a single bit set, so 128 & 127 is 0 and passes, while 96 & 95 is 64 and
    // does not.
    if (frames >= 64 && (frames & (frames - 1)) == 0) HugePages::MoveGrowth();
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) { g_current = this; }

Application::~Application() {
    // The scene goes first because its Renderer holds the window, which has to be destroyed while
    // SDL still runs. The log closes after that, so teardown can still write to it.
    scene_.reset();
    if (sdlStarted_) {
        SDL_DelEventWatch(&Application::EventWatch, this);
        Font::DropDefault();  // its faces belong to SDL_ttf
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
    if (logOpened_) Log::CloseFile();
    // A newer Application may have taken the slot; its pointer is left alone.
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

// Only records the request: the loops test quit_ between frames, so a frame in progress finishes.
// The last caller's exit code wins.
void Application::Quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

void Application::AddEventHook(EventHook hook) { hooks_.push_back(std::move(hook)); }

void Application::Setup() {
    Log::SetVerbose(options_.verbose);
    std::optional<std::filesystem::path> explicitDir;
    if (!options_.dataDir.empty()) explicitDir = options_.dataDir;
    dataDir_ = engine::DataDir::Ensure(explicitDir);
    Log::OpenFile(dataDir_ / "catarena.log");
    logOpened_ = true;
    // Without --seed every run plays a new match; the seed is logged so any run can be replayed.
    uint64_t seed = options_.seed ? *options_.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    Random::Seed(seed);
    Log::Debug("seed " + std::to_string(seed));
    if (!options_.font.empty()) Font::SetDefaultPath(options_.font);
    // Headless runs start no SDL subsystem, so they need no display.
    Uint32 systems = options_.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // On a throw sdlStarted_ is still false, and the destructor then skips the SDL teardown but
    // still closes the log.
    if (SDL_Init(systems) != 0) throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    sdlStarted_ = true;
    if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    Screen::Reset();
}

void Application::OpenWindow() {
    // SDL reads this hint when a texture is created, so it is set before the window and its
    // renderer exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto window = std::make_unique<Window>("Cat Arena", options_.width, options_.height, options_.fullscreen);
    // The plain pointer is taken before ownership moves to the Renderer in SetTarget.
    window_ = window.get();
    Log::Debug("Renderer: " + window->RendererName());
    renderer_->SetTarget(std::move(window));
    SDL_AddEventWatch(&Application::EventWatch, this);
}

int Application::Run(const std::function<void(Scene&)>& build) {
    Setup();
    scene_ = std::make_unique<Scene>();
    renderer_ = &scene_->AddSystem<Renderer>(*scene_);
    if (!options_.headless) OpenWindow();
    build(*scene_);
    if (options_.headless) RunHeadless();
    else RunWindowed();
    if (!options_.screenshot.empty()) WriteScreenshot();
    return exitCode_;
}

// The margin absorbs rounding in the summed steps, which could otherwise cost one more frame. With
// a limit of 1 s, the headless loop stops after 60 steps of 1/60 s.
bool Application::TimeUp() const { return options_.seconds && runTime_ >= *options_.seconds - 1e-6; }

std::optional<float> Application::Step(float step) { return stepFilter_ ? stepFilter_(step) : step; }

void Application::RunHeadless() {
    while (!quit_ && !TimeUp()) {
        const std::optional<float> step = Step(kHeadlessStep);
        if (!step) break;
        scene_->Tick(*step);
        runTime_ += *step;
        KeepOnHugePages(++frames_);
    }
}

void Application::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        PumpEvents();
        if (quit_) break;
        auto now = Clock::now();
        float measured = std::chrono::duration<float>(now - last).count();
        // Updated before the pause check, so time spent paused never reaches the scene as one huge
        // step on resuming.
        last = now;
        if (scene_->Paused()) {
            if (!minimised_) {  // keep the window's content while it waits
                renderer_->DrawFrame();
                renderer_->Present();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const std::optional<float> step = Step(measured);
        if (!step) break;
        const float dt = *step;
        // Foretells what TimeUp will say after this frame, using the same cap and margin. The
        // capture must be requested before Tick, since the frame is drawn there.
        bool lastFrame = options_.seconds && runTime_ + std::min(dt, 0.1f) >= *options_.seconds - 1e-6;
        if (lastFrame && !options_.screenshot.empty())
            renderer_->RequestCapture([this](const Image& frame) { SaveScreenshot(frame); });
        scene_->Tick(dt);
        // A stall counts for at most 0.1 s of game time: a 0.5 s hitch adds 0.1 to the run.
        runTime_ += std::min(dt, 0.1f);
        KeepOnHugePages(++frames_);
        if (TimeUp()) break;
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        // The deadline is counted from this frame's start: at 60 fps a frame that took 5 ms sleeps
        // about 11.7 ms. A late frame does not sleep, and the next one gets its full time again.
        auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
}

void Application::PumpEvents() {
    SDL_PumpEvents();
    if (toggleFullscreen_ && window_) window_->ToggleFullscreen();
    toggleFullscreen_ = false;
    // Nobody reads the queue (no input system): drop what piles up.
    if (size_t(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > kUnreadEventLimit)
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// SDL takes a plain function and a context pointer, hence the static method; it ignores the result
// of an event watch.
int Application::EventWatch(void* self, SDL_Event* event) {
    static_cast<Application*>(self)->HandleEvent(*event);
    return 0;
}

void Application::HandleEvent(const SDL_Event& event) {
    for (auto& hook : hooks_) hook(event);
    switch (event.type) {
    case SDL_QUIT:
        Quit(0);
        break;
    case SDL_KEYDOWN:
        // Handled after the pump: the watch may run inside SDL's event code.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullscreen_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: FocusChanged(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: FocusChanged(true); break;
        // Passing focused_ back in works out the pause again from both flags: a window restored
        // without focus stays paused.
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; FocusChanged(focused_); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; FocusChanged(focused_); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

void Application::FocusChanged(bool focused) {
    focused_ = focused;
    if (scene_) scene_->SetPaused(!focused_ || minimised_);
}

void Application::SaveScreenshot(const Image& frame) {
    // Set before the write, so WriteScreenshot does not try again after a failure here.
    screenshotDone_ = true;
    try {
        Png::Save(frame, options_.screenshot);
        Log::Debug("Screenshot written: " + options_.screenshot);
    } catch (const std::exception& e) {
        Log::Error(std::string("Screenshot not written: ") + e.what());
        // A failed screenshot turns success into 1 but keeps an exit code the game chose itself.
        if (exitCode_ == 0) exitCode_ = 1;
    }
}

void Application::WriteScreenshot() {
    if (screenshotDone_) return;
    if (options_.headless) {
        // Headless runs draw nothing while they play: draw the final state once, offscreen.
        try {
            // The offscreen target stands in for one frame, at the design size rather than --width
            // and --height, and the former target is then put back.
            auto previous = renderer_->ReleaseTarget();
            renderer_->SetTarget(std::make_unique<OffscreenTarget>(Screen::DesignWidth(), Screen::DesignHeight()));
            renderer_->DrawFrame();
            Image frame = renderer_->ReadFrame();
            renderer_->SetTarget(std::move(previous));
            SaveScreenshot(frame);
        } catch (const std::exception& e) {
            Log::Error(std::string("Screenshot not written: ") + e.what());
            if (exitCode_ == 0) exitCode_ = 1;
        }
        return;
    }
    // The run ended before its last frame was captured (window closed, no --seconds): draw it now.
    renderer_->DrawFrame();
    SaveScreenshot(renderer_->ReadFrame());
}

}  // namespace engine
