/*
 * Exercises the manager that keeps the player's record in memory and writes it, enciphered, into
 * the process-wide settings store under one key. Most tests load a manager, change the record
 * through it and then decode the stored text independently, so memory and storage are compared as
 * two separate things. Others plant a text in the store first and look at what loading makes of
 * it. Loading comes before changes, since it either adopts the stored record, starts a new one or
 * moves a damaged one aside. The last tests cover the manager's life in a scene and writes held
 * back for a burst or a frame.
 */
#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "PersistenceFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/persistence/Helper.h"

namespace {

using game::SaveManager;
using game::SaveState;

class PersistenceSaveManager : public PersistenceFixture {
protected:
    // What is stored under "save", read back as a record.
    SaveState Stored() { return game::Helper::Deserialize(game::Helper::Decrypt(Settings().GetString("save"))); }

    // Encrypts with the pass phrase in force at the time of the call, which has to be the one Load
    // will use.
    void StoreXml(const std::string& xml) { Settings().SetString("save", game::Helper::Encrypt(xml)); }
};

TEST_F(PersistenceSaveManager, MissingSaveCreatesAndStoresANewRecord) {
    // The capture starts before Load, because Load itself writes the expected line.
    engine::LogCapture capture;
    SaveManager manager;
    manager.Load();
    EXPECT_EQ(manager.state, SaveState{});
    EXPECT_TRUE(manager.state.isFirstPlay);
    EXPECT_TRUE(manager.state.skinsStatus.empty());
    EXPECT_FALSE(manager.state.equippedSkinName.has_value());
    ASSERT_TRUE(Settings().HasKey("save"));
    // Load stores the new record at once, without waiting for the first change.
    EXPECT_EQ(Stored(), SaveState{});
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "No save file found, creating a new one!");
}

TEST_F(PersistenceSaveManager, SavedRecordLoadsBackInEveryField) {
    SaveManager writer;
    writer.Load();
    // The skin list holds the same name twice and a non-ASCII name, so order, duplicates and UTF-8
    // must all survive the round trip. The unset equipped skin must come back as unset, not as an
    // empty name.
    writer.state = {.bestKill = 4, .bestScore = 900, .bestSurviveTime = 75, .bestMaxCombo = 6, .lastKill = 1,
                    .lastScore = 250, .lastSurviveTime = 30, .lastMaxCombo = 2, .totalKillCount = 40,
                    .isFirstPlay = false, .facebookLiked = true, .twitterFollowed = false,
                    .youtubeSubscribed = true, .instagramFollowed = false,
                    .skinsStatus = {{"Pirate", false}, {"小丑", true}, {"Pirate", true}},
                    .equippedSkinName = std::nullopt, .defaultSkinColorId = 5, .rewardedCount = 2,
                    .interstitialCount = 8, .unlockedSkinCount = 1, .socialButtonNextId = 3};
    writer.Save();

    // Starts only now: the writer's Load found no save and logged that, while loading a good
    // record has to stay silent.
    engine::LogCapture capture;
    SaveManager reader;
    reader.Load();
    EXPECT_EQ(reader.state, writer.state);
    EXPECT_TRUE(capture.Lines().empty());
}

// The text comes from a function because parameters are made before SetUp runs, and encrypting
// needs the pass phrase that SetUp sets.
struct DamagedCase {
    const char* label;
    std::function<std::string()> saveString;
};

class PersistenceSaveManagerDamaged : public PersistenceSaveManager,
                                      public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PersistenceSaveManagerDamaged, IsKeptUnderABackupKeyAndANewRecordStarts) {
    const std::string damaged = GetParam().saveString();
    Settings().SetString("save", damaged);

    engine::LogCapture capture;
    SaveManager manager;
    manager.Load();

    EXPECT_EQ(manager.state, SaveState{});
    // The backup is the stored text byte for byte, not something decoded and written again.
    EXPECT_EQ(Settings().GetString("save.damaged"), damaged);
    EXPECT_EQ(Stored(), SaveState{});
    EXPECT_TRUE(capture.Contains("save.damaged"));
    // A damaged save must not be taken for a missing one; both end in a new record, but only the
    // damaged one has something to keep.
    EXPECT_FALSE(capture.Contains("No save file found"));
}

// The cases fail at successive stages of decoding: the Base64 text, the decryption, the XML, its
// root element and a value. Truncated keeps 11 characters, which is not a multiple of four as
// padded Base64 needs.
INSTANTIATE_TEST_SUITE_P(
    PersistenceSaveManager, PersistenceSaveManagerDamaged,
    ::testing::Values(DamagedCase{"NotBase64", [] { return std::string("this is *not* Base64"); }},
                      DamagedCase{"Truncated", [] { return game::Helper::Encrypt("<SaveState />").substr(0, 11); }},
                      DamagedCase{"OtherPassphrase",
                                  [] {
                                      game::Helper::SetPassphrase("SomeOtherPhrase00");
                                      std::string s = game::Helper::Encrypt("<SaveState><bestKill>9</bestKill></SaveState>");
                                      // The default has to be back before Load runs, or Load would
                                      // decrypt this text with the phrase it was made with and
                                      // find no damage. The phrase is shared by the whole process,
                                      // so later tests would be affected too.
                                      game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
                                      return s;
                                  }},
                      DamagedCase{"NotXml", [] { return game::Helper::Encrypt("just some text"); }},
                      DamagedCase{"WrongRoot", [] { return game::Helper::Encrypt("<Settings><a>1</a></Settings>"); }},
                      DamagedCase{"BadValue", [] {
                                      // Well-formed XML with the right root: a single number that
                                      // can't be read makes the whole save count as damaged.
                                      return game::Helper::Encrypt("<SaveState><bestKill>many</bestKill></SaveState>");
                                  }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PersistenceSaveManager, DamageTwiceNeverOverwritesAnEarlierBackup) {
    Settings().SetString("save", "first damaged save");
    SaveManager first;
    first.Load();
    // Replaces the new record that the first Load stored, so the second manager meets damage again
    // while the first backup is still there.
    Settings().SetString("save", "second damaged save");
    engine::LogCapture capture;
    SaveManager second;
    second.Load();
    EXPECT_EQ(Settings().GetString("save.damaged"), "first damaged save");
    EXPECT_EQ(Settings().GetString("save.damaged.2"), "second damaged save");
    EXPECT_TRUE(capture.Contains("\"save.damaged.2\""));
    // The first name has no number and the next ones count from 2. With two backups present the
    // next free name ends in 3.
    EXPECT_EQ(SaveManager::NextBackupKey(Settings()), "save.damaged.3");
}

// Elements left out keep the defaults of a new record, here isFirstPlay true, and unknown elements
// are skipped. Neither counts as damage, so no backup is made.
TEST_F(PersistenceSaveManager, ValidSaveWithMissingAndUnknownElementsLoads) {
    StoreXml("<SaveState><bestScore>321</bestScore><somethingNew>1</somethingNew></SaveState>");
    SaveManager manager;
    manager.Load();
    EXPECT_EQ(manager.state.bestScore, 321);
    EXPECT_TRUE(manager.state.isFirstPlay);
    EXPECT_FALSE(Settings().HasKey("save.damaged"));
}

// Pairs a call on the manager with the same change made by hand on a plain record. Whatever the
// call changes beyond that shows up as a difference.
struct SetterCase {
    const char* label;
    std::function<void(SaveManager&)> call;
    std::function<void(SaveState&)> expect;
};

class PersistenceSaveManagerSetters : public PersistenceSaveManager,
                                      public ::testing::WithParamInterface<SetterCase> {};

TEST_P(PersistenceSaveManagerSetters, ChangesTheRecordAndStoresItWhole) {
    SaveManager manager;
    manager.Load();
    // Values other than zero tell adding from setting: 10 plus 5 must give 15, and 1 plus 1 must
    // give 2. They are written straight to the record and not saved, so finding them in the store
    // proves that the setter writes the whole record.
    manager.state.totalKillCount = 10;
    manager.state.rewardedCount = 1;
    // Copied before the call, so it holds the starting values and takes only the change made by
    // expect.
    SaveState expected = manager.state;
    GetParam().call(manager);
    GetParam().expect(expected);
    EXPECT_EQ(manager.state, expected);
    EXPECT_EQ(Stored(), expected);
}

// The social cases also move socialButtonNextId to the button after the one used, whatever it was
// before: 1 after Facebook, 2 after Twitter, 3 after YouTube and back to 0 after Instagram.
INSTANTIATE_TEST_SUITE_P(
    PersistenceSaveManager, PersistenceSaveManagerSetters,
    ::testing::Values(
        SetterCase{"SetBestScore", [](SaveManager& m) { m.SetBestScore(500); }, [](SaveState& s) { s.bestScore = 500; }},
        SetterCase{"SetBestKill", [](SaveManager& m) { m.SetBestKill(6); }, [](SaveState& s) { s.bestKill = 6; }},
        SetterCase{"SetBestSurviveTime", [](SaveManager& m) { m.SetBestSurviveTime(99); },
                   [](SaveState& s) { s.bestSurviveTime = 99; }},
        SetterCase{"SetBestMaxCombo", [](SaveManager& m) { m.SetBestMaxCombo(8); },
                   [](SaveState& s) { s.bestMaxCombo = 8; }},
        SetterCase{"SetLastScore", [](SaveManager& m) { m.SetLastScore(40); }, [](SaveState& s) { s.lastScore = 40; }},
        SetterCase{"SetLastKill", [](SaveManager& m) { m.SetLastKill(2); }, [](SaveState& s) { s.lastKill = 2; }},
        SetterCase{"SetLastSurviveTime", [](SaveManager& m) { m.SetLastSurviveTime(12); },
                   [](SaveState& s) { s.lastSurviveTime = 12; }},
        SetterCase{"SetLastMaxCombo", [](SaveManager& m) { m.SetLastMaxCombo(3); },
                   [](SaveState& s) { s.lastMaxCombo = 3; }},
        SetterCase{"AddTotalKillCount", [](SaveManager& m) { m.AddTotalKillCount(5); },
                   [](SaveState& s) { s.totalKillCount = 15; }},
        SetterCase{"SetFirstPlay", [](SaveManager& m) { m.SetFirstPlay(false); },
                   [](SaveState& s) { s.isFirstPlay = false; }},
        SetterCase{"SetEquippedSkinName", [](SaveManager& m) { m.SetEquippedSkinName("忍者"); },
                   [](SaveState& s) { s.equippedSkinName = "忍者"; }},
        SetterCase{"SetDefaultSkinColor", [](SaveManager& m) { m.SetDefaultSkinColor(4); },
                   [](SaveState& s) { s.defaultSkinColorId = 4; }},
        SetterCase{"LikeFacebook", [](SaveManager& m) { m.LikeFacebook(); },
                   [](SaveState& s) { s.facebookLiked = true, s.socialButtonNextId = 1; }},
        SetterCase{"FollowTwitter", [](SaveManager& m) { m.FollowTwitter(); },
                   [](SaveState& s) { s.twitterFollowed = true, s.socialButtonNextId = 2; }},
        SetterCase{"SubscribeYoutube", [](SaveManager& m) { m.SubscribeYoutube(); },
                   [](SaveState& s) { s.youtubeSubscribed = true, s.socialButtonNextId = 3; }},
        SetterCase{"FollowInstagram", [](SaveManager& m) { m.FollowInstagram(); },
                   [](SaveState& s) { s.instagramFollowed = true, s.socialButtonNextId = 0; }},
        SetterCase{"AddRewardedCount", [](SaveManager& m) { m.AddRewardedCount(); },
                   [](SaveState& s) { s.rewardedCount = 2; }},
        SetterCase{"AddInterstitialCount", [](SaveManager& m) { m.AddInterstitialCount(); },
                   [](SaveState& s) { s.interstitialCount = 1; }},
        SetterCase{"AddUnlockedSkinCount", [](SaveManager& m) { m.AddUnlockedSkinCount(); },
                   [](SaveState& s) { s.unlockedSkinCount = 1; }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PersistenceSaveManager, SocialButtonsCycleBackToFacebook) {
    SaveManager manager;
    manager.Load();
    manager.LikeFacebook();
    EXPECT_EQ(manager.state.socialButtonNextId, 1);
    manager.FollowTwitter();
    EXPECT_EQ(manager.state.socialButtonNextId, 2);
    manager.SubscribeYoutube();
    EXPECT_EQ(manager.state.socialButtonNextId, 3);
    manager.FollowInstagram();
    EXPECT_EQ(manager.state.socialButtonNextId, 0);
    // The wrap to 0 has to be in the store as well, or the next start would show a different
    // button.
    EXPECT_EQ(Stored().socialButtonNextId, 0);
}

TEST_F(PersistenceSaveManager, AddSkinStatusTwiceThenSetSkinStatusChangesTheFirstOnly) {
    SaveManager manager;
    manager.Load();
    manager.AddSkinStatus("Ninja");
    manager.AddSkinStatus("Ninja");
    ASSERT_EQ(manager.state.skinsStatus.size(), 2u);
    // Points into the vector at the entry just added. Another addition can move the entries, so
    // the pointer is good only until the list changes again.
    EXPECT_EQ(manager.tempSkinStatus, &manager.state.skinsStatus[1]);
    manager.SetSkinStatus("Ninja", false);
    // New entries start locked. Only the first match is unlocked; the duplicate behind it stays
    // locked.
    const std::vector<SaveState::SkinStatus> expected = {{"Ninja", false}, {"Ninja", true}};
    EXPECT_EQ(manager.state.skinsStatus, expected);
    EXPECT_EQ(Stored().skinsStatus, expected);
}

TEST_F(PersistenceSaveManager, SetSkinStatusIsCaseSensitiveAndSavesEvenWhenNothingMatches) {
    SaveManager manager;
    manager.Load();
    manager.AddSkinStatus("Ninja");
    // With the key gone, its presence further down can only come from SetSkinStatus.
    Settings().DeleteKey("save");
    manager.SetSkinStatus("ninja", false);
    EXPECT_TRUE(manager.state.skinsStatus[0].isLocked);
    // AddSkinStatus left this pointing at the new entry; a search without a match sets it to null
    // instead of leaving the old pointer.
    EXPECT_EQ(manager.tempSkinStatus, nullptr);
    ASSERT_TRUE(Settings().HasKey("save"));
    EXPECT_EQ(Stored().skinsStatus.size(), 1u);
}

TEST_F(PersistenceSaveManager, ResetSaveRemovesTheKeyButKeepsTheRecordInMemory) {
    SaveManager manager;
    manager.Load();
    manager.SetBestScore(777);
    manager.ResetSave();
    EXPECT_FALSE(Settings().HasKey("save"));
    EXPECT_EQ(manager.state.bestScore, 777);
    // The next change writes the whole record from memory, so the score of 777 from before the
    // reset returns to the store along with it.
    manager.SetLastKill(1);
    EXPECT_EQ(Stored().bestScore, 777);
    EXPECT_EQ(Stored().lastKill, 1);
}

TEST_F(PersistenceSaveManager, DirectFieldWritesReachStorageWithTheNextSave) {
    SaveManager manager;
    manager.Load();
    manager.state.bestKill = 3;
    // Writing a field directly saves nothing; the store still has the value from Load until some
    // method saves.
    EXPECT_EQ(Stored().bestKill, 0);
    manager.AddRewardedCount();
    EXPECT_EQ(Stored().bestKill, 3);
}

TEST_F(PersistenceSaveManager, WithoutStoredSettingsNothingIsOverwrittenLater) {
    // Takes the store out of the process but keeps it alive here, so the same one can be put back
    // for the final check.
    auto settings = engine::StoredSettings::Install(nullptr);
    engine::LogCapture capture;
    SaveManager manager;
    manager.Load();
    manager.SetBestScore(5);
    EXPECT_EQ(manager.state.bestScore, 5);
    EXPECT_FALSE(capture.Lines().empty());
    engine::StoredSettings::Install(std::move(settings));
    // The manager worked without a store, so its record stays in memory. Had it been written
    // later, it could have replaced a good save that Load never got to read.
    EXPECT_FALSE(Settings().HasKey("save"));
}

TEST_F(PersistenceSaveManager, CreationInTheSceneLoadsAndASecondManagerRemovesItself) {
    Settings().SetString("save", game::Helper::Encrypt("<SaveState><bestKill>4</bestKill></SaveState>"));
    engine::Scene scene;
    auto& object = scene.CreateObject("SaveManager");
    auto& manager = object.AddComponent<SaveManager>();
    ASSERT_EQ(SaveManager::Instance(), &manager);
    // No test code calls Load here: adding the component to the scene already loaded the stored
    // record.
    EXPECT_EQ(manager.state.bestKill, 4);

    auto& other = scene.CreateObject("Other");
    auto& second = other.AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(), &manager);
    // The second manager is only marked at this point and can still be asked. After FlushDestroyed
    // the reference must not be used, so the check below goes through the object.
    EXPECT_TRUE(second.IsDestroyed());
    scene.FlushDestroyed();
    EXPECT_EQ(other.GetComponent<SaveManager>(), nullptr);
    // Only the surplus component goes; the object that carried it stays in the scene.
    EXPECT_NE(scene.Find("Other"), nullptr);
}

TEST_F(PersistenceSaveManager, InstanceIsClearedWhenTheManagerGoes) {
    {
        // The inner block ends the scene, and its manager with it, before the check; a pointer
        // left behind would dangle.
        engine::Scene scene;
        scene.CreateObject("SaveManager").AddComponent<SaveManager>();
        EXPECT_NE(SaveManager::Instance(), nullptr);
    }
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}


// Changes held back for a burst or for the frame reach the stored record together, and before the game
// could lose them: when the burst or the frame ends, or at once when the game pauses or the manager ends.
TEST_F(PersistenceSaveManager, HeldChangesAreStoredTogetherWhenTheBurstOrFrameEndsOrTheGamePausesOrEnds) {
    struct Case {
        const char* name;
        std::function<void(engine::Scene&, SaveManager&)> end;  // after the held changes
        bool stored;  // the changes are in the stored record afterwards
    };
    const Case cases[] = {
        {"still in the frame", [](engine::Scene&, SaveManager&) {}, false},
        {"the frame ended", [](engine::Scene& scene, SaveManager&) { scene.Tick(1.0f / 60); }, true},
        {"the game paused", [](engine::Scene& scene, SaveManager&) { scene.SetPaused(true); }, true},
        {"the manager ended", [](engine::Scene& scene, SaveManager& m) { scene.Destroy(m.Object()); scene.FlushDestroyed(); }, true},
        {"the record was reset", [](engine::Scene& scene, SaveManager& m) { m.ResetSave(); scene.Tick(1.0f / 60); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the round before stored, so each case starts from a new record with a total
        // of 0. The scene is local to the round for the same reason: its manager is gone before
        // the next one is added.
        Settings().DeleteKey("save");
        engine::Scene scene;
        auto& manager = scene.CreateObject("SaveManager").AddComponent<SaveManager>();
        // Adding the manager stored the new record already, so there is something to decode before
        // any change.
        ASSERT_EQ(Stored().totalKillCount, 0);
        manager.HoldUntilFrameEnd();
        manager.AddTotalKillCount(1);
        manager.SetLastScore(40);
        EXPECT_EQ(Stored().totalKillCount, 0) << "held until the frame ends";
        // One of the cases destroys the manager, so from here on only the store is read and the
        // reference is left alone.
        c.end(scene, manager);
        if (c.stored) {
            EXPECT_EQ(Stored().totalKillCount, 1);
            EXPECT_EQ(Stored().lastScore, 40);
        } else if (Settings().HasKey("save")) {
            // Reached only when a record exists: after a reset the key may be gone and there would
            // be nothing to decode. A record that does exist must not hold the dropped or still
            // waiting change.
            EXPECT_EQ(Stored().totalKillCount, 0);
        }
    }

    engine::Scene scene;
    auto& manager = scene.CreateObject("SaveManager").AddComponent<SaveManager>();
    // Held without any change: the frame end must lift the hold even when there is nothing to
    // write.
    manager.HoldUntilFrameEnd();
    scene.Tick(1.0f / 60);
    manager.SetLastKill(2);
    EXPECT_EQ(Stored().lastKill, 2) << "a change in the next frame is stored at once again";
    {
        // The burst lasts as long as this object. Both changes stay in memory until the block
        // closes, and then one record with both is in the store.
        SaveManager::Batch burst(manager);
        manager.SetLastKill(3);
        manager.SetBestKill(3);
        EXPECT_EQ(Stored().lastKill, 2) << "held for the burst";
    }
    EXPECT_EQ(Stored().lastKill, 3);
    EXPECT_EQ(Stored().bestKill, 3);

    // Made directly and not added to an object, so no scene tells it that a frame ended. If it
    // obeyed the hold, its change could wait forever.
    SaveManager outside;
    outside.Load();
    outside.HoldUntilFrameEnd();
    outside.SetBestScore(9);
    EXPECT_EQ(Stored().bestScore, 9) << "out of a scene no frame end comes: stored at once";
}

}  // namespace
