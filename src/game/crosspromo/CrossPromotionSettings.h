#pragma once
// Where the cross-promotion client finds its server and credentials. Each value is read like the save
// pass phrase: the environment variable, else the key in config.json of the data folder, else the
// built-in default (empty: no server, no key, no secret, the system's CA store). The secret is never
// logged or shown.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

struct CrossPromotionSettings {
    static constexpr const char* kUrlVariable = "CATARENA_CROSSPROMO_URL";
    static constexpr const char* kUrlKey = "crossPromoUrl";
    static constexpr const char* kApiKeyVariable = "CATARENA_CROSSPROMO_API_KEY";
    static constexpr const char* kApiKeyKey = "crossPromoApiKey";
    static constexpr const char* kApiSecretVariable = "CATARENA_CROSSPROMO_API_SECRET";
    static constexpr const char* kApiSecretKey = "crossPromoApiSecret";
    static constexpr const char* kCaFileVariable = "CATARENA_CA_FILE";
    static constexpr const char* kCaFileKey = "caFile";

    std::string url;        // the server's HTTPS root
    std::string apiKey;
    std::string apiSecret;
    std::string caFile;     // a PEM bundle to trust besides the system's store

    // dataDir empty: the running application's data folder, else the default one.
    static CrossPromotionSettings Load(const std::optional<std::filesystem::path>& dataDir = std::nullopt);
};

}  // namespace game
