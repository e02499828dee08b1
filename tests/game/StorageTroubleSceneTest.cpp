// The real scene assembly under storage trouble: the game starts and plays on, tells the player once,
// and stores the progress as soon as the file can be written again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "game/MatchScene.h"
#include "game/ui/Hud.h"
#include "game/match/MatchFixture.h"
#include "game/persistence/StorageNotice.h"
#include "game/skins/SkinCatalog.h"

namespace {

using game::GameManager;
using game::MatchScene;
using game::StorageNotice;

class StorageTroubleScene : public MatchFixture {
protected:
    void Build() {
        MatchScene::Build(Scene(), game::MatchPrefabs::Default(), game::MatchTuning::Load(),
                          game::SkinCatalog::Load());
    }
    // Runs frames of 1/60 s, so 60 of them are one second of play.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene().Tick(1.0f / 60);
    }
    // There is no toast object until something has been told, so a null toast reads as an empty
    // text.
    std::string ToastText() {
        GameManager& gm = *GameManager::Instance;
        return gm.toast ? game::Hud::GetText(gm.toast->FindChild("Text")) : std::string();
    }
};

TEST_F(StorageTroubleScene, ALockedSettingsFileDoesNotStopTheMatchAndItsResultsAreStoredLater) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Settings().FilePath().c_str(), &other), SQLITE_OK);
    // A second connection holds the lock, which keeps the game's own connection from writing until
    // the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The capture starts before Build, as the trouble may already be logged during the start.
    engine::LogCapture capture;
    ASSERT_NO_THROW({
        Build();
        Frames(2);
        StartMatchThroughThePanel("EndLess");
        Frames(30);
    });
    EXPECT_TRUE(GameManager::Instance->inGameScene->ActiveSelf());
    EXPECT_TRUE(capture.Contains("progress is not being saved: "));
    EXPECT_NE(ToastText().find(StorageNotice::kNotSavingText), std::string::npos) << ToastText();
    const int toasts = GameManager::Instance->toastCount;
    // 400 frames are nearly 7 s, in which the match goes on while the file is still locked.
    Frames(400);  // the same trouble is told once
    EXPECT_EQ(GameManager::Instance->toastCount, toasts);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Releasing the lock stores nothing by itself; this change of the save brings the next write,
    // which has to succeed and clear Problem().
    game::SaveManager::Instance()->SetLastScore(321);
    EXPECT_EQ(Settings().Problem(), "");
    // A second StoredSettings on the same folder reads the file itself, so the score cannot come
    // from values that the first one holds in memory.
    engine::StoredSettings reopened(dir_);
    const auto stored = game::Helper::Deserialize(game::Helper::Decrypt(reopened.GetString("save")));
    EXPECT_EQ(stored.lastScore, 321);
}

TEST_F(StorageTroubleScene, ADamagedSaveIsToldOnScreenOnce) {
    // Stored before Build, because the save is read during the start.
    Settings().SetString(game::SaveManager::kSaveKey, "this is not a save string");
    Build();
    Frames(2);
    EXPECT_EQ(ToastText(), StorageNotice::kDamagedText);
    EXPECT_EQ(GameManager::Instance->toastCount, 1);
    // Ten more seconds, enough to show that the notice is not repeated.
    Frames(600);
    EXPECT_EQ(GameManager::Instance->toastCount, 1);
    EXPECT_TRUE(Settings().HasKey("save.damaged"));
}

TEST_F(StorageTroubleScene, AHealthyStoreShowsNoNotice) {
    Build();
    Frames(200);
    EXPECT_EQ(GameManager::Instance->toastCount, 0);
}

}  // namespace
