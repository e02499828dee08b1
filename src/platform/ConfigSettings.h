#pragma once
// A text setting of the program: the environment variable, else the key in config.json of the data
// folder, else the built-in default. Used for account names, page ids, ad fill and log switches.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class ConfigSettings {
public:
    static constexpr const char* kConfigFile = "config.json";

    // The value of one setting. dataDir empty: the running application's data folder, else the
    // default one. A config file that is not a JSON object, or a key that is not a text, number or
    // truth value, is reported in the error log and skipped.
    static std::string Get(const std::string& environmentVariable, const std::string& configKey,
                           const std::string& defaultValue,
                           const std::optional<std::filesystem::path>& dataDir = std::nullopt);
    static bool GetBool(const std::string& environmentVariable, const std::string& configKey, bool defaultValue,
                        const std::optional<std::filesystem::path>& dataDir = std::nullopt);

    // The data folder settings and service files (logs, inbox) belong to.
    static std::filesystem::path DataFolder();
};

}  // namespace platform
