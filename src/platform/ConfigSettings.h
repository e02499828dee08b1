#pragma once
// A text setting of the program: the environment variable, else the key in config.json of the data
// folder, else the built-in default. Used for account names, page ids, ad fill and log switches.
#include <filesystem>
#include <initializer_list>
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

    // One text setting of a settings record: where it is read from, and the member it fills. The
    // member's value before reading is the default.
    template <class Record>
    struct Field {
        const char* environmentVariable;
        const char* configKey;
        std::string Record::*member;
    };
    // Reads every setting of the table into `record`.
    template <class Record>
    static void Read(Record& record, std::initializer_list<Field<Record>> table,
                     const std::optional<std::filesystem::path>& dataDir = std::nullopt) {
        for (const Field<Record>& field : table)
            record.*field.member = Get(field.environmentVariable, field.configKey, record.*field.member, dataDir);
    }

    // The data folder settings and service files (logs, inbox) belong to.
    static std::filesystem::path DataFolder();
};

}  // namespace platform
