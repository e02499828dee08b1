#pragma once
// The pass phrase the save string is enciphered under. It is a setting: the environment variable
// CATARENA_SAVE_PASSPHRASE, else "savePassphrase" in <data dir>/config.json, else the built-in default,
// which is the same on every build. The value is never logged.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

class SavePassphrase {
public:
    static constexpr const char* kDefault = "CatArenaSave2026!";
    static constexpr const char* kEnvironmentVariable = "CATARENA_SAVE_PASSPHRASE";
    static constexpr const char* kConfigFile = "config.json";
    static constexpr const char* kConfigKey = "savePassphrase";

    // Works out the pass phrase from the environment and the config file in dataDir, without installing it.
    static std::string Resolve(const std::optional<std::filesystem::path>& dataDir);
    // The pass phrase in use; resolved against the default data folder on first use.
    static std::string Current();
    // Installs a pass phrase (tests and tools), or resolves one against a given data folder.
    static void Set(std::string passphrase);
    static void Load(const std::optional<std::filesystem::path>& dataDir);
};

}  // namespace game
