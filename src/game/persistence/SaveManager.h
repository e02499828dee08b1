#pragma once
// Owns the one SaveState of the player's progress. It loads the record when it is created and stores
// the whole record under the stored-settings key "save" after every change made through it, before the
// call returns, unless the caller asked for the changes of a burst or of a frame to be stored together.
// A stored save that cannot be read is kept under a backup key ("save.damaged", "save.damaged.2", ...)
// before a new record replaces it, byte for byte and of whatever kind it was stored as. Counters saturate;
// negative numbers in a loaded record are read as 0.
#include <string>

#include "engine/core/Component.h"
#include "engine/storage/StoredSettings.h"
#include "engine/core/SceneSingleton.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveState.h"

namespace game {

class SaveManager : public engine::Component, public engine::SceneSingleton<SaveManager> {
public:
    static constexpr const char* kSaveKey = "save";
    static constexpr const char* kBackupKey = "save.damaged";

    SaveManager() = default;
    ~SaveManager() override;

    SaveState state;
    // The entry last added or looked up; valid until skinsStatus changes. Not stored.
    SaveState::SkinStatus* tempSkinStatus = nullptr;

    // Holds back the writes of the changes made while it lives and stores the record once, when it ends.
    class Batch {
    public:
        explicit Batch(SaveManager& save) : save_(save) { ++save_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SaveManager& save_;
    };

    // From now to the end of this frame, changes wait and are stored together, once, when the frame ends
    // (at once when the game is paused or the manager ends first); out of a running scene it does nothing.
    // For changes that can come in any frame, such as the player's knock-outs.
    void HoldUntilFrameEnd();

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

    void SetBestScore(int score);
    void SetBestKill(int kill);
    void SetBestSurviveTime(int time);
    void SetBestMaxCombo(int maxCombo);
    void SetLastScore(int score);
    void SetLastKill(int kill);
    void SetLastSurviveTime(int time);
    void SetLastMaxCombo(int maxCombo);
    void AddTotalKillCount(int kill);
    void SetFirstPlay(bool setBool);
    void AddSkinStatus(const std::string& skinName);
    void SetSkinStatus(const std::string& skinName, bool isLocked);
    void SetEquippedSkinName(const std::string& skinName);
    void SetDefaultSkinColor(int colorId);
    void LikeFacebook();
    void FollowTwitter();
    void SubscribeYoutube();
    void FollowInstagram();
    void AddRewardedCount();
    void AddInterstitialCount();
    void AddUnlockedSkinCount();

    void Save();
    // Stores a change still held back.
    void Flush();
    void Load();
    void ResetSave();

    // The first free backup key: "save.damaged", then "save.damaged.2", "save.damaged.3", ...
    static std::string NextBackupKey(const engine::StoredSettings& settings);
    // True when the last Load found a damaged save and set it aside.
    bool DamageSetAside() const { return damageSetAside_; }

private:
    void Store();
    void StartNewRecord();
    void RecoverDamaged(const engine::StoredSettings::Value& stored, const std::string& reason);
    void ClampLoadedValues();

    // False while the stored save could not be read or backed up, so that nothing overwrites it.
    bool mayOverwrite_ = true;
    bool damageSetAside_ = false;
    bool inScene_ = false;
    bool heldForFrame_ = false;
    int batches_ = 0;
    bool unsaved_ = false;  // a change is held back
    SaveCipher cipher_;     // the last stored record's cipher blocks, reused for the unchanged ones
};

}  // namespace game
