/*
 * Records a run as a seed, a set of named facts and a list of frames, and plays such a recording
 * back. For a replay, Prepare loads the file and rebuilds the starting data in a temporary folder
 * before the application starts; for a recording, Snapshot gathers that data when Start is called.
 * Start then installs two filters, one for the time step and one for the input, which share the
 * frame list. Finish takes the input filter off and saves a recording. The order must be Prepare,
 * Start, frame loop, Finish.
 */
#include "game/match/MatchReplay.h"

#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Overloaded.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePassphrase.h"

extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::StoredSettings;

// Keys of the recording's facts. The two that end in a space are prefixes, so "env CATARENA_X"
// holds the variable CATARENA_X; Snapshot and Restore must agree on them.
constexpr const char* kHeadless = "headless";
constexpr const char* kConfig = "config";
constexpr const char* kSetting = "setting ";
constexpr const char* kEnvironment = "env ";
constexpr const char* kGamePrefix = "CATARENA_";
// Settings of the game's environment that do not change how a match plays (or are secrets).
bool KeptFromRecording(const std::string& name) {
    // True means the variable is recorded, and cleared before a replay. The two names excluded
    // here are neither, so a replay uses whatever the current environment gives them.
    return name != SavePassphrase::kEnvironmentVariable && name != "CATARENA_FONT";
}

// A stored value as a tagged text: s(tring), i(nteger), r(eal), b(lob), n(ull), or x for a save record in
// clear, enciphered again under the pass phrase of the folder it is restored into.
std::string Encode(const std::string& key, const StoredSettings::Value& value) {
    return std::visit(engine::Overloaded{
                          [](std::monostate) { return std::string("n"); },
                          [&](const std::string& text) {
                              if (key == SaveManager::kSaveKey) {
                                  try {
                                      // Decrypt needs the pass phrase loaded beforehand. A record
                                      // that cannot be decrypted falls through to the "s" tag and
                                      // is kept exactly as stored.
                                      return "x" + Helper::Decrypt(text);
                                  } catch (const std::exception&) {
                                  }
                              }
                              return "s" + text;
                          },
                          [](int64_t number) { return "i" + std::to_string(number); },
                          [](double number) {
                              // Hexadecimal without a precision gives the shortest text that reads
                              // back as the same double, so no rounding creeps into a replay: 1.5
                              // becomes "r1.8p+0".
                              char buffer[64];
                              auto end = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::hex).ptr;
                              return "r" + std::string(buffer, end);
                          },
                          [](const StoredSettings::Blob& blob) { return "b" + blob.bytes; },
                      },
                      value);
}

// Reverses Encode: the first character picks the type and the rest is the body, so "i42" gives the
// integer 42. Empty text and unknown tags give the null value, and a number that cannot be parsed
// stays 0.
StoredSettings::Value Decode(const std::string& text) {
    const std::string body = text.empty() ? std::string() : text.substr(1);
    switch (text.empty() ? 'n' : text[0]) {
    case 's': return body;
    case 'x': return Helper::Encrypt(body);
    case 'i': {
        int64_t number = 0;
        std::from_chars(body.data(), body.data() + body.size(), number);
        return number;
    }
    case 'r': {
        double number = 0;
        std::from_chars(body.data(), body.data() + body.size(), number, std::chars_format::hex);
        return number;
    }
    case 'b': return StoredSettings::Blob{body};
    default: return std::monostate{};
    }
}

// The data folder's config.json without the save pass phrase; empty when there is no usable one.
std::string ConfigWithoutSecrets(const fs::path& dataDir) {
    std::ifstream in(dataDir / SavePassphrase::kConfigFile);
    if (!in) return {};
    // With exceptions turned off, malformed JSON yields a discarded value, which the object test
    // below turns into an empty result.
    auto config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object()) return {};
    config.erase(SavePassphrase::kConfigKey);
    return config.dump();
}

// Returns copies of the names, which lets Restore unset variables while looping over them without
// disturbing a walk through `environ`. An entry "CATARENA_X=1" gives "CATARENA_X".
std::vector<std::string> GameEnvironment() {
    std::vector<std::string> names;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind(kGamePrefix, 0) == 0 && text.find('=') != std::string::npos)
            names.push_back(text.substr(0, text.find('=')));
    }
    return names;
}

}  // namespace

std::string MatchReplay::Version() { return ARENA_VERSION; }

void MatchReplay::AddOptions(CLI::App& app) {
    app.add_option("--record", recordFile,
                   "Record the run (seed, version, starting data and every frame's input) into this replay file");
    app.add_option("--replay", replayFile, "Play back a recorded run exactly, headless or in a window")
        ->check(CLI::ExistingFile);
}

// Both --replay and --record must already be registered, since get_option throws for an unknown
// name. The other names are looked up without throwing, so an option this program did not register
// is skipped.
void MatchReplay::Exclude(CLI::App& app) {
    CLI::Option* replay = app.get_option("--replay");
    replay->excludes(app.get_option("--record"));
    for (const char* name : {"--seed", "--data-dir", "--endless", "--autoplay", "--hold-stick", "--demo", "--notify",
                             "--bots", "--pieces", "--player-skin", "--mode", "--open-screen"})
        if (CLI::Option* other = app.get_option_no_throw(name)) replay->excludes(other);
    CLI::Option* record = app.get_option("--record");
    // Options that shape the scene itself are not kept in a recording yet.
    for (const char* name : {"--hold-stick", "--demo", "--bots", "--pieces", "--player-skin", "--mode", "--open-screen"})
        if (CLI::Option* other = app.get_option_no_throw(name)) record->excludes(other);
}

// The folder is set only by a replay, so a recording deletes nothing. The error_code overload
// keeps a failed delete from throwing out of the destructor.
MatchReplay::~MatchReplay() {
    std::error_code ignored;
    if (!replayDir_.empty()) fs::remove_all(replayDir_, ignored);
}

void MatchReplay::Prepare(engine::AppOptions& options) {
    if (!Replaying()) return;
    // Loading comes first, so a refused recording leaves no folder behind.
    recording_ = engine::InputRecording::Load(replayFile, Version());
    // mkdtemp replaces the six X characters in place with a unique ending, so it needs a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "catarena-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw engine::RecordingError("no folder for the replay's data can be made");
    // Stored before Restore runs, so the destructor still removes the folder if restoring throws.
    replayDir_ = pattern;
    Restore(replayDir_);
    options.dataDir = replayDir_;
    options.seed = recording_.seed;
}

// In a replay the recorded "headless" fact wins over the argument; a recording without that fact
// falls back to the argument.
bool MatchReplay::HeadlessServices(bool headless) const {
    if (!Replaying()) return headless;
    const auto fact = recording_.facts.find(kHeadless);
    return fact != recording_.facts.end() ? fact->second == "1" : headless;
}

void MatchReplay::Snapshot(const engine::Application& app) {
    // Starts from an empty recording, so no facts or frames from earlier use remain.
    recording_ = {};
    recording_.version = Version();
    recording_.seed = engine::Random::CurrentSeed();
    recording_.facts[kHeadless] = app.Headless() ? "1" : "0";
    if (std::string config = ConfigWithoutSecrets(app.DataDir()); !config.empty()) recording_.facts[kConfig] = config;
    for (const std::string& name : GameEnvironment())
        if (KeptFromRecording(name)) recording_.facts[kEnvironment + name] = getenv(name.c_str());
    // Must come before the settings are read, because Encode deciphers the save record with this
    // pass phrase.
    Helper::LoadPassphrase(app.DataDir());
    const StoredSettings stored(app.DataDir());
    for (const std::string& key : stored.Keys())
        if (auto value = stored.GetValue(key)) recording_.facts[kSetting + key] = Encode(key, *value);
}

// The steps depend on each other: the environment and config.json are put in place, then the pass
// phrase is loaded, and only then are settings decoded, since an "x" value is enciphered again
// with it. Variables not in the recording are cleared first, so the current shell's settings do
// not leak into the replay.
void MatchReplay::Restore(const fs::path& dataDir) const {
    for (const std::string& name : GameEnvironment())
        if (KeptFromRecording(name)) unsetenv(name.c_str());
    for (const auto& [name, value] : recording_.facts) {
        if (name.rfind(kEnvironment, 0) == 0) setenv(name.substr(std::string(kEnvironment).size()).c_str(), value.c_str(), 1);
    }
    if (auto config = recording_.facts.find(kConfig); config != recording_.facts.end())
        std::ofstream(dataDir / SavePassphrase::kConfigFile) << config->second;
    Helper::LoadPassphrase(dataDir);
    StoredSettings stored(dataDir);
    for (const auto& [name, value] : recording_.facts)
        if (name.rfind(kSetting, 0) == 0) stored.SetValue(name.substr(std::string(kSetting).size()), Decode(value));
    // A failed write stops the replay here, before it can run from incomplete data.
    if (!stored.Flush()) throw engine::RecordingError("the replay's data cannot be stored: " + stored.Problem());
}

void MatchReplay::Start(engine::Application& app) {
    if (Replaying()) {
        engine::Log::Debug("replaying " + replayFile + ": " + std::to_string(recording_.frames.size()) + " frames");
        // Hands out the recorded steps in order and returns no value once they are used up. With
        // two frames, calls one and two return steps 0 and 1, and the third returns nothing.
        app.SetStepFilter([this](float) -> std::optional<float> {
            if (next_ >= recording_.frames.size()) return std::nullopt;
            return recording_.frames[next_++].step;
        });
        engine::Input::SetFrameFilter([this](engine::FrameInput& frame) {
            // The step filter has already moved next_ on, so this frame's input is at next_ - 1.
            // Before the first step next_ is 0 and the input is left alone.
            if (next_ > 0) frame = recording_.frames[next_ - 1].input;
        });
        started_ = true;
        return;
    }
    if (recordFile.empty()) return;
    Snapshot(app);
    app.SetStepFilter([this](float step) -> std::optional<float> {
        // Opens a frame with empty input; the input filter below fills in the last frame. The step
        // must therefore be filtered before the input within a frame.
        recording_.frames.push_back({step, {}});
        return step;
    });
    engine::Input::SetFrameFilter([this](engine::FrameInput& frame) {
        if (!recording_.frames.empty()) recording_.frames.back().input = frame;
    });
    started_ = true;
}

// Returns true at once when Start installed nothing or Finish has already run, so a recording is
// not saved twice.
bool MatchReplay::Finish() {
    if (!started_) return true;
    // The filter is set through a static function and holds `this`, so it must be removed before
    // this object goes away.
    engine::Input::SetFrameFilter({});
    started_ = false;
    if (Replaying()) {
        // Stopping early is only a warning; the replay still counts as a success.
        if (next_ < recording_.frames.size())
            engine::Log::Warning("the replay stopped after " + std::to_string(next_) + " of its " +
                                 std::to_string(recording_.frames.size()) + " frames");
        return true;
    }
    try {
        recording_.Save(recordFile);
        engine::Log::Debug("run recorded into " + recordFile + ": " + std::to_string(recording_.frames.size()) + " frames");
        return true;
    } catch (const engine::RecordingError& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

}  // namespace game
