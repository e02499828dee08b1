/*
 * Opens an SDL window, makes the renderer that draws into it and switches between windowed and
 * fullscreen. The window is created first because the renderer is made for it, and the destructor
 * releases them in reverse order. Pixel sizes come from the renderer and point sizes from the
 * window, which differ on high-DPI displays. SetFullscreen saves the windowed rectangle on the way
 * in, and RestoreWindowedRect puts it back on the way out.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/SdlRasterBackend.h"
#include "engine/render/WindowManagerCheck.h"

namespace engine {

Window::Window(const std::string& title, int width, int height, bool fullscreen) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the window has to be released
        // here.
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("Cannot make a renderer: ") + SDL_GetError());
    }
    SDL_RenderSetVSync(renderer_, 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Comes last because it needs window_, and so that the rectangle it saves is the one the
    // window was just given.
    if (fullscreen) SetFullscreen(true);
}

std::unique_ptr<RasterBackend> Window::CreateBackend() { return std::make_unique<SdlRasterBackend>(renderer_); }

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int Window::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

float Window::PixelDensity() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    // Pixels per point: a window 800 points wide with 1600 pixels of output gives 2. A zero width
    // falls back to 1 instead of dividing by it.
    return points > 0 ? float(PixelWidth()) / float(points) : 1.0f;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

Image Window::ReadPixels() const {
    int w = PixelWidth(), h = PixelHeight();
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // Rows are packed with no padding, so the pitch is w * 4 bytes. A failed read gives an empty
    // Image.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) return Image();
    Image image(w, h, std::move(pixels));
    // The back buffer has no meaningful alpha: the frame is opaque.
    auto& px = image.MutablePixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return image;
}

uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // Must be read before the window is moved or resized below, or the way back would be lost.
    if (fullscreen) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (!WindowManagerCheck::HonoursFullscreen(window_)) {
        // Nobody to ask for fullscreen: the window covers the display itself, and comes back the same way.
        if (fullscreen) {
            SDL_Rect display;
            // SDL gives a negative index when it cannot tell the display; max turns that into
            // display 0.
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else {
            RestoreWindowedRect();
        }
        fullscreen_ = fullscreen;
        return;
    }
    // On failure fullscreen_ keeps its old value, so the next toggle asks for the same change
    // again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (!fullscreen) RestoreWindowedRect();
    fullscreen_ = fullscreen;
}

void Window::RestoreWindowedRect() {
    // The saved size stays 0 until fullscreen is first entered, and then there is nothing to
    // restore.
    if (windowed_.w <= 0 || windowed_.h <= 0) return;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

std::string Window::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

}  // namespace engine
