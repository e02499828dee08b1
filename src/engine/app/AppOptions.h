#pragma once
// Command-line options of the program. Every option is listed by --help; later subsystems add theirs
// through AddOptions before parsing.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
    std::filesystem::path dataDir;  // empty: the XDG data folder
    std::optional<uint64_t> seed;
    bool headless = false;
    std::optional<float> seconds;   // run this many seconds of game time, then exit
    std::string screenshot;         // write the frame shown at the end as PNG
    int width = 540, height = 960;
    bool fullscreen = false;
    std::filesystem::path font;     // empty: $CATARENA_FONT, else a CJK-capable system font
    bool verbose = false;           // debug lines on the terminal too (the log file always has them)

    // Registers the options on a CLI11 app; returns it for more options.
    void Register(CLI::App& app);
};

}  // namespace engine
