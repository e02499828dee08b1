/*
 * Opens a real SDL window and toggles fullscreen back and forth, comparing the window's size with
 * the display's. Setup starts SDL's video part before making the window, and teardown undoes this
 * in reverse order.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <stdexcept>

#include "engine/render/Window.h"

using engine::Window;

namespace {
// A window on SDL's offscreen video driver (the test environment selects it).
class WindowTest : public ::testing::Test {
protected:
    // A machine that cannot provide video or a window skips the test rather than failing it.
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        try {
            window = std::make_unique<Window>("test", 500, 400, false);
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << e.what();
        }
    }
    void TearDown() override {
        // The window must go before the video subsystem it depends on is shut down.
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Point Size() const {
        SDL_Point size;
        SDL_GetWindowSize(window->Handle(), &size.x, &size.y);
        return size;
    }
    std::unique_ptr<Window> window;
};
}  // namespace

TEST_F(WindowTest, FullscreenCoversTheDisplayAndASecondToggleBringsBackTheWindow) {
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // The second round shows that the windowed size is still restored after a full cycle.
    for (int round = 0; round < 2; ++round) {
        window->ToggleFullscreen();
        EXPECT_TRUE(window->Fullscreen());
        EXPECT_EQ(Size().x, display.w);
        EXPECT_EQ(Size().y, display.h);
        EXPECT_EQ(window->PixelWidth(), display.w);
        window->ToggleFullscreen();
        EXPECT_FALSE(window->Fullscreen());
        EXPECT_EQ(Size().x, 500);
        EXPECT_EQ(Size().y, 400);
        EXPECT_EQ(window->PixelWidth(), 500);
        EXPECT_EQ(window->PixelHeight(), 400);
    }
}
