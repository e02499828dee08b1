#include "game/crosspromo/CrossPromotionSettings.h"

#include "platform/ConfigSettings.h"

namespace game {

CrossPromotionSettings CrossPromotionSettings::Load(const std::optional<std::filesystem::path>& dataDir) {
    using platform::ConfigSettings;
    CrossPromotionSettings s;
    s.url = ConfigSettings::Get(kUrlVariable, kUrlKey, "", dataDir);
    s.apiKey = ConfigSettings::Get(kApiKeyVariable, kApiKeyKey, "", dataDir);
    s.apiSecret = ConfigSettings::Get(kApiSecretVariable, kApiSecretKey, "", dataDir);
    s.caFile = ConfigSettings::Get(kCaFileVariable, kCaFileKey, "", dataDir);
    return s;
}

}  // namespace game
