// The save manager with odd stored values: saves of another kind, numbers out of range, counters at the top.
#include <gtest/gtest.h>

#include <climits>

#include "PersistenceFixture.h"
#include "engine/core/Log.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"

namespace {

using engine::StoredSettings;
using game::SaveManager;
using game::SaveState;

class PersistenceSaveTrouble : public PersistenceFixture {};

// Four stored kinds stand in for a save that is not text. For each, loading must keep the odd
// value under "save.damaged" and leave a readable default record under "save".
TEST_F(PersistenceSaveTrouble, ASaveStoredAsAnotherKindIsBackedUpAsItWas) {
    // The length 9 is passed because the bytes hold a zero in second place; a string built from
    // the literal alone would end after one byte.
    const StoredSettings::Value kinds[] = {StoredSettings::Blob{std::string("\x01\0garbage", 9)}, int64_t{77}, 1.5,
                                           std::monostate{}};
    for (const auto& stored : kinds) {
        // Emptying the store on each turn keeps a "save.damaged" left by the kind before from
        // satisfying the check below.
        Settings().DeleteAll();
        Settings().SetValue("save", stored);
        engine::LogCapture capture;
        SaveManager manager;
        manager.Load();
        // The comparison covers the kind as well as the content, so a backup turned into text
        // would fail.
        EXPECT_EQ(Settings().GetValue("save.damaged"), stored) << stored.index();
        EXPECT_TRUE(manager.DamageSetAside());
        EXPECT_TRUE(capture.Contains("not as text"));
        EXPECT_EQ(game::Helper::Deserialize(game::Helper::Decrypt(Settings().GetString("save"))), SaveState{});
    }
}

// The repair works field by field: both negative numbers become 0, while the sound bestScore of
// 1200 in the same record survives.
TEST_F(PersistenceSaveTrouble, NegativeNumbersInALoadedSaveReadAsZeroWithALogLine) {
    SaveState stored;
    stored.defaultSkinColorId = -5;
    stored.totalKillCount = INT_MIN;
    stored.bestScore = 1200;
    Settings().SetString("save", game::Helper::Encrypt(game::Helper::Serialize(stored)));
    engine::LogCapture capture;
    SaveManager manager;
    manager.Load();
    EXPECT_EQ(manager.state.defaultSkinColorId, 0);
    EXPECT_EQ(manager.state.totalKillCount, 0);
    EXPECT_EQ(manager.state.bestScore, 1200);
    EXPECT_TRUE(capture.Contains("defaultSkinColorId = -5"));
    EXPECT_TRUE(capture.Contains("totalKillCount"));
    // A number put right in this way does not count as damage, so no backup is reported.
    EXPECT_FALSE(manager.DamageSetAside());
}

TEST_F(PersistenceSaveTrouble, CountersStopAtTheLargestValueInsteadOfWrapping) {
    SaveManager manager;
    manager.Load();
    // One below the top, adding 5 would pass INT_MAX, which is undefined for a signed int. The sum
    // has to be limited before it is formed.
    manager.state.totalKillCount = INT_MAX - 1;
    manager.state.rewardedCount = manager.state.interstitialCount = manager.state.unlockedSkinCount = INT_MAX;
    manager.AddTotalKillCount(5);
    manager.AddRewardedCount();
    manager.AddInterstitialCount();
    manager.AddUnlockedSkinCount();
    for (int value : {manager.state.totalKillCount, manager.state.rewardedCount, manager.state.interstitialCount,
                      manager.state.unlockedSkinCount})
        EXPECT_EQ(value, INT_MAX);
}

TEST_F(PersistenceSaveTrouble, AnUnreadableStoreNeverGetsANewRecordOverTheSaveItCouldNotRead) {
    { engine::StoredSettings(dir_).SetString("save", "the player's real progress"); }
    // The working store is taken out first and held here, so that the last line can put it back
    // for later tests.
    auto previous = StoredSettings::Install(nullptr);
    // A store whose folder cannot be made (its parent is a file) reads nothing, like a locked file.
    StoredSettings::Install(std::make_unique<StoredSettings>(dir_ / "settings.db" / "not-a-folder"));
    SaveManager manager;
    engine::LogCapture capture;
    manager.Load();
    EXPECT_TRUE(capture.Contains("playing on a new record without storing it"));
    // A change made after the failed load is tried as well, since a later write could replace the
    // old save just as the load itself could. The check reads the folder through a fresh store.
    manager.SetBestScore(10);
    EXPECT_EQ(engine::StoredSettings(dir_).GetString("save"), "the player's real progress");
    StoredSettings::Install(std::move(previous));
}

}  // namespace
