/*
 * Resolves one setting at a time through a chain of sources, where the first that has a value
 * wins. Get asks the environment, then the config file in the chosen data folder, then falls back
 * to the default; GetBool sends its default through the same chain as text and parses whatever
 * comes out. Nothing is cached, so each call looks at the sources again.
 */
#include "platform/ConfigSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

namespace platform {
namespace {

std::optional<std::string> FromEnvironment(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const char* value = std::getenv(name.c_str());
    // A variable set to empty text counts as unset, so the config file still gets its turn.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> FromConfig(const std::filesystem::path& dataDir, const std::string& key) {
    const auto path = dataDir / ConfigSettings::kConfigFile;
    std::ifstream file(path);
    if (!file) return std::nullopt;
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // check catches along with arrays and bare values.
    const auto config = nlohmann::json::parse(file, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        engine::Log::Error("Config file " + path.string() + " is not a JSON object; \"" + key + "\" is ignored");
        return std::nullopt;
    }
    const auto entry = config.find(key);
    if (entry == config.end()) return std::nullopt;
    if (entry->is_string()) return entry->get<std::string>();
    if (entry->is_boolean()) return entry->get<bool>() ? "true" : "false";
    // The number keeps its JSON spelling: 1 becomes "1", which GetBool accepts, while 1.0 becomes
    // "1.0", which GetBool logs before using its default.
    if (entry->is_number()) return entry->dump();
    engine::Log::Error("Config file " + path.string() + ": \"" + key + "\" is not a text, number or truth value; it is ignored");
    return std::nullopt;
}

}  // namespace

std::filesystem::path ConfigSettings::DataFolder() {
    if (engine::Application* app = engine::Application::Current()) return app->DataDir();
    try {
        return engine::DataDir::Resolve();
    } catch (const std::exception&) {
        // An empty path tells Get to skip the config file and use the default.
        return {};
    }
}

std::string ConfigSettings::Get(const std::string& environmentVariable, const std::string& configKey,
                                const std::string& defaultValue, const std::optional<std::filesystem::path>& dataDir) {
    if (auto value = FromEnvironment(environmentVariable)) return *value;
    const std::filesystem::path folder = dataDir ? *dataDir : DataFolder();
    if (!folder.empty())
        if (auto value = FromConfig(folder, configKey)) return *value;
    return defaultValue;
}

bool ConfigSettings::GetBool(const std::string& environmentVariable, const std::string& configKey, bool defaultValue,
                             const std::optional<std::filesystem::path>& dataDir) {
    std::string value = Get(environmentVariable, configKey, defaultValue ? "true" : "false", dataDir);
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold for non-ASCII text.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    if (value == "1" || value == "true" || value == "on" || value == "yes") return true;
    if (value == "0" || value == "false" || value == "off" || value == "no") return false;
    engine::Log::Error("setting \"" + configKey + "\" is not on or off: " + value);
    return defaultValue;
}

}  // namespace platform
