#include "game/persistence/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/crypto/CryptoError.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveFormatError.h"

namespace game {

SaveManager::~SaveManager() { Release(this); }

void SaveManager::OnCreate() {
    if (!Claim(this)) return;
    Load();
}

void SaveManager::OnDestroy() { Release(this); }

void SaveManager::SetBestScore(int score) { state.bestScore = score; Save(); }
void SaveManager::SetBestKill(int kill) { state.bestKill = kill; Save(); }
void SaveManager::SetBestSurviveTime(int time) { state.bestSurviveTime = time; Save(); }
void SaveManager::SetBestMaxCombo(int maxCombo) { state.bestMaxCombo = maxCombo; Save(); }
void SaveManager::SetLastScore(int score) { state.lastScore = score; Save(); }
void SaveManager::SetLastKill(int kill) { state.lastKill = kill; Save(); }
void SaveManager::SetLastSurviveTime(int time) { state.lastSurviveTime = time; Save(); }
void SaveManager::SetLastMaxCombo(int maxCombo) { state.lastMaxCombo = maxCombo; Save(); }
void SaveManager::AddTotalKillCount(int kill) { state.totalKillCount += kill; Save(); }
void SaveManager::SetFirstPlay(bool setBool) { state.isFirstPlay = setBool; Save(); }

void SaveManager::AddSkinStatus(const std::string& skinName) {
    state.skinsStatus.push_back({skinName, true});
    tempSkinStatus = &state.skinsStatus.back();
    Save();
}

void SaveManager::SetSkinStatus(const std::string& skinName, bool isLocked) {
    tempSkinStatus = nullptr;
    for (auto& skin : state.skinsStatus) {
        if (skin.name == skinName) {
            tempSkinStatus = &skin;
            break;
        }
    }
    if (tempSkinStatus) tempSkinStatus->isLocked = isLocked;
    Save();
}

void SaveManager::SetEquippedSkinName(const std::string& skinName) { state.equippedSkinName = skinName; Save(); }
void SaveManager::SetDefaultSkinColor(int colorId) { state.defaultSkinColorId = colorId; Save(); }

void SaveManager::LikeFacebook() {
    state.facebookLiked = true;
    state.socialButtonNextId = 1;
    Save();
}

void SaveManager::FollowTwitter() {
    state.twitterFollowed = true;
    state.socialButtonNextId = 2;
    Save();
}

void SaveManager::SubscribeYoutube() {
    state.youtubeSubscribed = true;
    state.socialButtonNextId = 3;
    Save();
}

void SaveManager::FollowInstagram() {
    state.instagramFollowed = true;
    state.socialButtonNextId = 0;
    Save();
}

void SaveManager::AddRewardedCount() { ++state.rewardedCount; Save(); }
void SaveManager::AddInterstitialCount() { ++state.interstitialCount; Save(); }
void SaveManager::AddUnlockedSkinCount() { ++state.unlockedSkinCount; Save(); }

void SaveManager::Save() {
    if (!mayOverwrite_) {
        engine::Log::Error("Progress not stored: the stored save could not be read or backed up, so it is left as it is");
        return;
    }
    try {
        engine::StoredSettings::Instance().SetString(kSaveKey, Helper::Encrypt(Helper::Serialize(state)));
    } catch (const engine::StorageError& error) {
        engine::Log::Error(std::string("Could not store the save: ") + error.what());
    }
}

void SaveManager::Load() {
    tempSkinStatus = nullptr;
    std::string saveString;
    try {
        auto& settings = engine::StoredSettings::Instance();
        if (!settings.HasKey(kSaveKey)) {
            mayOverwrite_ = true;
            StartNewRecord();
            engine::Log::Debug("No save file found, creating a new one!");
            return;
        }
        saveString = settings.GetString(kSaveKey);
    } catch (const engine::StorageError& error) {
        mayOverwrite_ = false;
        state = SaveState{};
        engine::Log::Error(std::string("Could not read the save; playing on a new record without storing it: ") +
                           error.what());
        return;
    }
    try {
        state = Helper::Deserialize(Helper::Decrypt(saveString));
        mayOverwrite_ = true;
    } catch (const engine::CryptoError& error) {
        RecoverDamaged(saveString, error.what());
    } catch (const SaveFormatError& error) {
        RecoverDamaged(saveString, error.what());
    }
}

void SaveManager::ResetSave() {
    try {
        engine::StoredSettings::Instance().DeleteKey(kSaveKey);
        mayOverwrite_ = true;
    } catch (const engine::StorageError& error) {
        engine::Log::Error(std::string("Could not remove the save: ") + error.what());
    }
}

std::string SaveManager::NextBackupKey(const engine::StoredSettings& settings) {
    std::string key = kBackupKey;
    for (int n = 2; settings.HasKey(key); ++n) key = std::string(kBackupKey) + "." + std::to_string(n);
    return key;
}

void SaveManager::StartNewRecord() {
    state = SaveState{};
    Save();
}

void SaveManager::RecoverDamaged(const std::string& saveString, const std::string& reason) {
    state = SaveState{};
    try {
        auto& settings = engine::StoredSettings::Instance();
        const std::string backupKey = NextBackupKey(settings);
        settings.SetString(backupKey, saveString);
        mayOverwrite_ = true;
        engine::Log::Error("The stored save is damaged (" + reason + "); kept it under the key \"" + backupKey +
                           "\" and started a new record");
    } catch (const engine::StorageError& error) {
        mayOverwrite_ = false;
        engine::Log::Error("The stored save is damaged (" + reason + ") and could not be backed up (" + error.what() +
                           "); playing on a new record without storing it");
        return;
    }
    Save();
}

}  // namespace game
