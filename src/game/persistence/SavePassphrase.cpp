/*
 * Works out the save pass phrase from three sources in order and keeps one process-wide copy of it
 * behind a mutex. Current resolves on first use and then returns the kept value, so later edits to
 * the environment or config.json are seen only through Load, which resolves again and installs the
 * result through Set.
 */
#include "game/persistence/SavePassphrase.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

namespace game {
namespace {

struct Installed {
    std::mutex mutex;
    std::optional<std::string> value;
};

Installed& State() {
    static Installed installed;
    return installed;
}

std::optional<std::string> FromEnvironment() {
    const char* value = std::getenv(SavePassphrase::kEnvironmentVariable);
    // An empty variable counts as unset, so the config file still gets its turn.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> FromConfig(const std::filesystem::path& dataDir) {
    const auto path = dataDir / SavePassphrase::kConfigFile;
    std::ifstream file(path);
    if (!file) return std::nullopt;
    // With exceptions turned off, bad JSON comes back as a discarded value; it is logged and the
    // default applies, as it does silently when the file is missing.
    const auto config = nlohmann::json::parse(file, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        engine::Log::Error("Config file " + path.string() + " is not a JSON object; the save pass phrase in it is ignored");
        return std::nullopt;
    }
    const auto entry = config.find(SavePassphrase::kConfigKey);
    if (entry == config.end()) return std::nullopt;
    if (!entry->is_string() || entry->get<std::string>().empty()) {
        engine::Log::Error("Config file " + path.string() + ": \"" + SavePassphrase::kConfigKey +
                           "\" is not a non-empty text; it is ignored");
        return std::nullopt;
    }
    return entry->get<std::string>();
}

// A data folder that cannot be resolved only costs the config lookup; Resolve then goes on to the
// default.
std::optional<std::filesystem::path> DefaultDataDir() {
    try {
        return engine::DataDir::Resolve();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string SavePassphrase::Resolve(const std::optional<std::filesystem::path>& dataDir) {
    if (auto value = FromEnvironment()) return *value;
    if (dataDir)
        if (auto value = FromConfig(*dataDir)) return *value;
    return kDefault;
}

std::string SavePassphrase::Current() {
    auto& state = State();
    // Held while resolving, so threads racing on the first call resolve once and get the same
    // value.
    std::lock_guard lock(state.mutex);
    if (!state.value) state.value = Resolve(DefaultDataDir());
    return *state.value;
}

void SavePassphrase::Set(std::string passphrase) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.value = std::move(passphrase);
}

void SavePassphrase::Load(const std::optional<std::filesystem::path>& dataDir) {
    Set(Resolve(dataDir ? dataDir : DefaultDataDir()));
}

}  // namespace game
