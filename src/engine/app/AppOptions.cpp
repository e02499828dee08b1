#include "engine/app/AppOptions.h"

namespace engine {

void AppOptions::Register(CLI::App& app) {
    app.add_option("--data-dir", dataDir, "Folder for stored settings and the log (default: XDG data folder)");
    app.add_option("--seed", seed, "Seed of the random generator; the same seed replays a run exactly");
    app.add_flag("--headless", headless, "Run without a window or audio device, at a fixed frame step, as fast as possible");
    app.add_option("--seconds", seconds, "Run this many seconds of game time, then exit")->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file before exiting");
    app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(200, 8000));
    app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(200, 8000));
    app.add_flag("--fullscreen", fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_option("--font", font, "Font file for all texts (default: $CATARENA_FONT, else a CJK-capable system font)");
}

}  // namespace engine
