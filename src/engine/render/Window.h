#pragma once
// The game window: resizable and high-DPI aware, with an SDL renderer (vsync off; the frame loop paces
// itself). F11 toggles fullscreen (the desktop's, or the window covering the display where no window
// manager would honour that), and a second F11 brings back the window's size and place. The
// Application handles its events.
#include <string>

#include "engine/render/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Window : public RenderTarget {
public:
    // Throws std::runtime_error when no window or renderer can be made.
    Window(const std::string& title, int width, int height, bool fullscreen);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::unique_ptr<RasterBackend> CreateBackend() override;
    SDL_Renderer* Sdl() const { return renderer_; }
    int PixelWidth() const override;
    int PixelHeight() const override;
    float PixelDensity() const override;
    void Present() override;
    Image ReadPixels() const override;

    SDL_Window* Handle() const { return window_; }
    uint32_t Id() const;
    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // The renderer SDL chose ("opengl", "software"...).
    std::string RendererName() const;

private:
    struct WindowedRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void RestoreWindowedRect();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    WindowedRect windowed_;  // where the window was before fullscreen
};

}  // namespace engine
