/*
 * Binds the command line to the fields of AppOptions and refuses seed and run-length texts that
 * would not convert exactly. Register hands CLI11 each field with its help text, and the two
 * validators look at the raw text during parsing. A validator answers with an empty string to
 * accept, or with the message shown to the user.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

// A seed is written in plain decimal digits and fits in 64 bits: "-1" or "18446744073709551616" is refused
// rather than quietly becoming another seed.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars takes no sign and stops at the first non-digit, so "-1" is an error and "12x"
        // leaves stop short of end.
        if (text.empty() || error == std::errc::result_out_of_range || stop != end || error != std::errc())
            return "a seed is a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
        return {};
    },
    "0..2^64-1");

// A run length is a real number of seconds above 0 and finite: "nan" or "inf" would never end the run.
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        try {
            std::size_t used = 0;
            const double value = std::stod(text, &used);
            // stod ignores trailing text, so the used length is compared: "5s" gives used 1 of 2
            // and is refused.
            if (used == text.size() && std::isfinite(value) && value > 0) return {};
        } catch (const std::exception&) {
        }
        return "the run length is a number of seconds above 0, not \"" + text + "\"";
    },
    "SECONDS > 0");

}  // namespace

// CLI11 keeps references to these fields and fills them while parsing, so this object must stay in
// place until then. An option not given leaves its field as it was.
void AppOptions::Register(CLI::App& app) {
    app.add_option("--data-dir", dataDir, "Folder for stored settings and the log (default: XDG data folder)");
    app.add_option("--seed", seed, "Seed of the random generator; the same seed replays a run exactly")->check(kSeed);
    app.add_flag("--headless", headless, "Run without a window or audio device, at a fixed frame step, as fast as possible");
    app.add_option("--seconds", seconds, "Run this many seconds of game time, then exit")->check(kSeconds);
    app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file before exiting");
    app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(200, 8000));
    app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(200, 8000));
    app.add_flag("--fullscreen", fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_flag("--verbose", verbose, "Show the debug lines on the terminal too (the log file always keeps them)");
    app.add_option("--font", font,
                   "Font file for all texts (default: $CATARENA_FONT, else a CJK-capable system font; "
                   "a font that cannot be used falls back to an installed one with a warning)");
}

}  // namespace engine
