/*
 * Looks up the settings instance anew on each call and keeps no state of its own, so a flow may
 * call before storage exists and still get stored values once it does. A write made before then is
 * dropped, not queued for later.
 */
#include "game/match/flows/Stored.h"

#include "engine/storage/StoredSettings.h"

namespace game {

int Stored::Int(const std::string& key, int defaultValue) {
    if (!engine::StoredSettings::HasInstance()) return defaultValue;
    return engine::StoredSettings::Instance().GetInt(key, defaultValue);
}

void Stored::SetInt(const std::string& key, int value) {
    if (engine::StoredSettings::HasInstance()) engine::StoredSettings::Instance().SetInt(key, value);
}

std::string Stored::String(const std::string& key, const std::string& defaultValue) {
    if (!engine::StoredSettings::HasInstance()) return defaultValue;
    return engine::StoredSettings::Instance().GetString(key, defaultValue);
}

void Stored::SetString(const std::string& key, const std::string& value) {
    if (engine::StoredSettings::HasInstance()) engine::StoredSettings::Instance().SetString(key, value);
}

}  // namespace game
