#pragma once
// Whether the desktop a window lives on honours fullscreen requests. On X11 that takes a window manager;
// a bare X server (a virtual display without one) ignores them while SDL believes they succeeded.
struct SDL_Window;

namespace engine {

class WindowManagerCheck {
public:
    static bool HonoursFullscreen(SDL_Window* window);
};

}  // namespace engine
