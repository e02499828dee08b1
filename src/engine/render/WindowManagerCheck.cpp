#include "engine/render/WindowManagerCheck.h"

#include <SDL2/SDL.h>

#if defined(ARENA_HAS_X11)
#include <SDL2/SDL_syswm.h>
#endif

namespace engine {

#if defined(ARENA_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {
// The window a window's _NET_SUPPORTING_WM_CHECK property names, or 0.
::Window CheckWindow(Display* display, ::Window of, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return named;
}

// A running EWMH window manager names a check window on the root, and that window names itself
// (a manager that has gone leaves a stale name behind).
bool WindowManagerRunning(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    ::Window named = CheckWindow(display, DefaultRootWindow(display), check);
    return named != 0 && CheckWindow(display, named, check) == named;
}
}  // namespace

bool WindowManagerCheck::HonoursFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    return WindowManagerRunning(info.info.x11.display);
}
#else
bool WindowManagerCheck::HonoursFullscreen(SDL_Window*) { return true; }
#endif

}  // namespace engine
