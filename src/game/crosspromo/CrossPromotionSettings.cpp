/*
 * Fills a settings object from a table that ties an environment variable and a config key to the
 * member receiving the value; a new setting needs a row here besides its names and field.
 */
#include "game/crosspromo/CrossPromotionSettings.h"

#include "platform/ConfigSettings.h"

namespace game {

CrossPromotionSettings CrossPromotionSettings::Load(const std::optional<std::filesystem::path>& dataDir) {
    using S = CrossPromotionSettings;
    S s;
    platform::ConfigSettings::Read(s,
                                   {{kUrlVariable, kUrlKey, &S::url},
                                    {kApiKeyVariable, kApiKeyKey, &S::apiKey},
                                    {kApiSecretVariable, kApiSecretKey, &S::apiSecret},
                                    {kCaFileVariable, kCaFileKey, &S::caFile}},
                                   dataDir);
    return s;
}

}  // namespace game
