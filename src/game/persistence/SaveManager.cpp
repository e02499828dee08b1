/*
 * Holds the player's record in memory and keeps its stored copy up to date. Setters change the
 * state and call Save, which writes at once unless a batch is open or the frame is held; Flush
 * then writes the pending changes together. Load fills the state from the store and decides
 * through mayOverwrite_ whether later writes are allowed, so that a save that could be neither
 * read nor backed up is not replaced.
 */
#include "game/persistence/SaveManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/crypto/CryptoError.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveFormatError.h"

namespace game {
namespace {

// Counters stop at the largest 32-bit value instead of wrapping round to negative numbers.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
    // The sum is taken in 64 bits because the 32-bit one could overflow: 2147483647 + 1 is held at
    // 2147483647. A sum below 0, possible with a negative amount, becomes 0.
    const std::int64_t sum = std::int64_t{value} + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < 0) return 0;
    return static_cast<std::int32_t>(sum);
}

// Wording for the log when the save is not text. The cases depend on the order of the alternatives
// in StoredSettings::Value.
const char* KindName(const engine::StoredSettings::Value& value) {
    switch (value.index()) {
    case 0: return "an empty value";
    case 2: return "an integer";
    case 3: return "a real number";
    case 4: return "binary data";
    default: return "text";
    }
}

}  // namespace

SaveManager::~SaveManager() {
    Flush();
    Release(this);
}

SaveManager::Batch::~Batch() {
    // With nested batches the last one to end writes. If the frame is still held, the write is
    // left to OnLateUpdate.
    if (--save_.batches_ == 0 && !save_.heldForFrame_) save_.Flush();
}

void SaveManager::HoldUntilFrameEnd() {
    // Outside the scene no OnLateUpdate would come to lift the hold, so changes would stay
    // unwritten; there the call does nothing.
    if (inScene_) heldForFrame_ = true;
}

void SaveManager::OnCreate() {
    // An object whose claim is refused neither loads nor takes part in frame holds.
    if (!Claim(this)) return;
    inScene_ = true;
    Load();
}

void SaveManager::OnLateUpdate() {
    // A hold lasts until the end of one frame. If a batch is still open the write waits for it,
    // and its destructor finds the hold lifted.
    heldForFrame_ = false;
    if (batches_ == 0) Flush();
}

void SaveManager::OnAppPause(bool paused) {
    // Writes even inside a batch or a held frame, as the app may not come back from a pause.
    if (paused) Flush();
}

void SaveManager::OnDestroy() {
    // Cleared first, so that a Save arriving after this no longer waits for a frame end.
    inScene_ = heldForFrame_ = false;
    Flush();
    Release(this);
}

// The setters store what they are given without comparing it with the old value; whether a result
// is a new best is for the caller to decide.
void SaveManager::SetBestScore(int score) { state.bestScore = score; Save(); }
void SaveManager::SetBestKill(int kill) { state.bestKill = kill; Save(); }
void SaveManager::SetBestSurviveTime(int time) { state.bestSurviveTime = time; Save(); }
void SaveManager::SetBestMaxCombo(int maxCombo) { state.bestMaxCombo = maxCombo; Save(); }
void SaveManager::SetLastScore(int score) { state.lastScore = score; Save(); }
void SaveManager::SetLastKill(int kill) { state.lastKill = kill; Save(); }
void SaveManager::SetLastSurviveTime(int time) { state.lastSurviveTime = time; Save(); }
void SaveManager::SetLastMaxCombo(int maxCombo) { state.lastMaxCombo = maxCombo; Save(); }
void SaveManager::AddTotalKillCount(int kill) { state.totalKillCount = SaturatingAdd(state.totalKillCount, kill); Save(); }
void SaveManager::SetFirstPlay(bool setBool) { state.isFirstPlay = setBool; Save(); }

void SaveManager::AddSkinStatus(const std::string& skinName) {
    state.skinsStatus.push_back({skinName, true});
    // Adding to the vector can move its elements, so a pointer from an earlier call may be stale
    // and is set afresh.
    tempSkinStatus = &state.skinsStatus.back();
    Save();
}

// Changes the first entry with this name. For an unknown name tempSkinStatus ends up null and no
// entry is added.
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

// This and the next three setters move socialButtonNextId round in a ring, 1, 2, 3 and back to 0,
// whatever it was before.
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

void SaveManager::AddRewardedCount() { state.rewardedCount = SaturatingAdd(state.rewardedCount, 1); Save(); }
void SaveManager::AddInterstitialCount() { state.interstitialCount = SaturatingAdd(state.interstitialCount, 1); Save(); }
void SaveManager::AddUnlockedSkinCount() { state.unlockedSkinCount = SaturatingAdd(state.unlockedSkinCount, 1); Save(); }

void SaveManager::Save() {
    unsaved_ = true;
    // The change stays marked in unsaved_ while a batch or hold is active, so many setters in a
    // row cost one write.
    if (batches_ == 0 && !heldForFrame_) Flush();
}

void SaveManager::Flush() {
    if (!unsaved_) return;
    // Each marked change is tried once. Later calls from a pause, OnDestroy or the destructor
    // return early unless Save has run again.
    unsaved_ = false;
    Store();
}

void SaveManager::Store() {
    // Set by Load and RecoverDamaged when the stored data must be preserved; play goes on in
    // memory.
    if (!mayOverwrite_) {
        engine::Log::Error("Progress not stored: the stored save could not be read or backed up, so it is left as it is");
        return;
    }
    try {
        // A store that cannot write keeps the record in memory and writes it with the next change.
        engine::StoredSettings::Instance().SetString(kSaveKey, Helper::Encrypt(Helper::Serialize(state), &cipher_));
    } catch (const engine::StorageError& error) {
        engine::Log::Error(std::string("Could not store the save: ") + error.what());
    }
}

void SaveManager::Load() {
    // Pending changes are written first; otherwise reading the older stored copy would discard
    // them.
    Flush();
    tempSkinStatus = nullptr;
    damageSetAside_ = false;
    std::optional<engine::StoredSettings::Value> stored;
    try {
        auto& settings = engine::StoredSettings::Instance();
        // Unreadable settings are turned into the same error as a failed read. Without this check
        // they could pass for a missing save and be overwritten.
        if (!settings.Readable())
            throw engine::StorageError(settings.Problem().empty() ? "the stored settings cannot be read"
                                                                  : settings.Problem());
        stored = settings.GetValue(kSaveKey);
    } catch (const engine::StorageError& error) {
        mayOverwrite_ = false;
        state = SaveState{};
        engine::Log::Error(std::string("Could not read the save; playing on a new record without storing it: ") +
                           error.what());
        return;
    }
    if (!stored) {
        mayOverwrite_ = true;
        StartNewRecord();
        engine::Log::Debug("No save file found, creating a new one!");
        return;
    }
    // The save is written as text, so a value of another type is treated as damage and backed up
    // in its own type.
    const auto* saveString = std::get_if<std::string>(&*stored);
    if (!saveString) {
        RecoverDamaged(*stored, std::string("it is stored as ") + KindName(*stored) + ", not as text");
        return;
    }
    try {
        state = Helper::Deserialize(Helper::Decrypt(*saveString));
        // Reached only once the text has been deciphered and parsed; a failure in either goes to
        // RecoverDamaged instead.
        mayOverwrite_ = true;
        ClampLoadedValues();
    } catch (const engine::CryptoError& error) {
        RecoverDamaged(*stored, error.what());
    } catch (const SaveFormatError& error) {
        RecoverDamaged(*stored, error.what());
    }
}

// Values no match can produce are brought back into range, each with a log line.
void SaveManager::ClampLoadedValues() {
    for (const SaveState::Field& field : SaveState::Fields()) {
        // Fields of other types give null here and are skipped. The corrected values are not saved
        // at once but go out with the next write.
        const auto* member = std::get_if<std::int32_t SaveState::*>(&field.member);
        if (!member || state.**member >= 0) continue;
        engine::Log::Error(std::string("The stored save holds ") + field.name + " = " +
                           std::to_string(state.**member) + ", below 0; reading it as 0");
        state.**member = 0;
    }
}

void SaveManager::ResetSave() {
    unsaved_ = false;  // the record is removed, changes held back included
    try {
        engine::StoredSettings::Instance().DeleteKey(kSaveKey);
        // With the key gone there is nothing left to protect, so storing is allowed again. If the
        // removal fails the flag keeps its value.
        mayOverwrite_ = true;
    } catch (const engine::StorageError& error) {
        engine::Log::Error(std::string("Could not remove the save: ") + error.what());
    }
}

std::string SaveManager::NextBackupKey(const engine::StoredSettings& settings) {
    std::string key = kBackupKey;
    // Finds the first free key, so earlier backups are kept: the plain key, then the same with .2,
    // then .3.
    for (int n = 2; settings.HasKey(key); ++n) key = std::string(kBackupKey) + "." + std::to_string(n);
    return key;
}

void SaveManager::StartNewRecord() {
    state = SaveState{};
    Save();
}

void SaveManager::RecoverDamaged(const engine::StoredSettings::Value& stored, const std::string& reason) {
    state = SaveState{};
    damageSetAside_ = true;
    try {
        auto& settings = engine::StoredSettings::Instance();
        const std::string backupKey = NextBackupKey(settings);
        // The raw value is copied before Save below replaces the original. Should the copy fail,
        // mayOverwrite_ goes false and the damaged save stays where it is.
        settings.SetValue(backupKey, stored);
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
