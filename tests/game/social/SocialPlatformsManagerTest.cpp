/*
 * Drives SocialPlatformsManager against a local player service and checks what reaches Settings
 * and the leaderboard screen. The fixture installs the service, with two rivals on its boards,
 * before a test builds its scene with Start(), and keeps a plain pointer to it so that a test can
 * make it refuse sign-ins. A sign-in is answered in a later frame, so tests call Tick() between
 * asking and checking. Posted scores and achievements are read back from Settings, which outlive a
 * scene and so carry state from one Start() to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/match/MatchFixture.h"
#include "game/social/LeaderboardIds.h"
#include "game/social/LeaderboardScreen.h"
#include "game/social/SocialPlatformsManager.h"
#include "platform/Platform.h"
#include "platform/PlatformPump.h"
#include "platform/desktop/LocalPlayerService.h"

using game::LeaderboardScreen;
using game::SocialPlatformsManager;
using platform::LocalPlayerService;

class SocialPlatformsManagerTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        const auto& ids = game::LeaderboardIds::Get();
        // Tom and Luna both have a score but neither has a survive time. The Score tab therefore
        // lists three rows once the player has posted, and the SurviveTime tab lists the player
        // alone.
        std::vector<LocalPlayerService::Rival> rivals{
            {"Tom", {{ids.leaderboard_high_score, 5000}, {ids.leaderboard_knockouts, 40}}},
            {"Luna", {{ids.leaderboard_high_score, 800}}},
        };
        auto service = std::make_unique<LocalPlayerService>(rivals, true);
        // Taken before the move, since the local unique_ptr is empty afterwards. The pointer owns
        // nothing and is valid just as long as the platform holds this service.
        service_ = service.get();
        previous_ = platform::Platform::SetPlayers(std::move(service));
    }
    void TearDown() override {
        // The scene goes first, so its components are destroyed while the test's service is still
        // installed.
        scene_.reset();
        // Puts back the service that SetPlayers handed over in SetUp. The test's own service is
        // returned here and destroyed at once.
        platform::Platform::SetPlayers(std::move(previous_));
        MatchFixture::TearDown();
    }
    // A fresh scene, as at the next start of the app.
    SocialPlatformsManager& Start() {
        scene_ = std::make_unique<engine::Scene>();
        platform::PlatformPump::Install(Scene());
        AddSaveManager();
        // Created inactive, so that leaderboardScreen is set before SetActive(true) brings the
        // manager to life.
        engine::SceneObject& object = Scene().CreateObject("SocialPlatformsManager", nullptr, false);
        auto& manager = object.AddComponent<SocialPlatformsManager>();
        manager.leaderboardScreen = &LeaderboardScreen::Create(Scene());
        object.SetActive(true);
        Tick();
        return manager;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Scene().Tick(1.0f / 60);
    }
    // The fallback "none" tells a board that was never posted to from one that holds a 0.
    std::string Stored(const std::string& board) {
        return Settings().GetString(LocalPlayerService::BoardKey(board), "none");
    }

    LocalPlayerService* service_ = nullptr;
    std::unique_ptr<platform::PlayerService> previous_;
};

TEST_F(SocialPlatformsManagerTest, AFirstRunDoesNotSignInAndPostsWhileSignedOutAreLost) {
    SocialPlatformsManager& social = Start();
    Tick(3);
    EXPECT_FALSE(social.IsAuthenticated());
    EXPECT_FALSE(Settings().HasKey(SocialPlatformsManager::kLoggedInKey));
    // A post made while signed out is dropped, not queued: the board still has no entry
    // afterwards.
    social.SendHighscore(900);
    EXPECT_EQ(Stored(social.scoreLeaderboardID), "none");
}

TEST_F(SocialPlatformsManagerTest, ASignedInPlayerPostsAndIsSignedInSilentlyAtTheNextStart) {
    SocialPlatformsManager* social = &Start();
    int answers = 0;
    // A success adds 1 and a refusal 100, so one sum shows both count and outcome: 1 means exactly
    // one success, 2 would be a repeated answer and 100 a refusal.
    social->Authenticate([&](bool ok) { answers += ok ? 1 : 100; });
    EXPECT_FALSE(social->IsAuthenticated());  // the answer comes in a later frame
    Tick();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Settings().GetInt(SocialPlatformsManager::kLoggedInKey), 1);
    social->SendHighscore(1200);
    social->SendHighscore(700);  // the board keeps the best
    social->SendKillCount(9);
    EXPECT_EQ(Stored(social->scoreLeaderboardID), "1200");
    EXPECT_EQ(Stored(social->killCountboardID), "9");
    social->Authenticate([&](bool) { ++answers; });  // already signed in: no call-back
    // Gives an unwanted second answer a frame in which to arrive; without it the next check would
    // prove little.
    Tick();
    EXPECT_EQ(answers, 1);

    // A new service starts signed out, so being authenticated after the next Start() can only come
    // from the stored kLoggedInKey of 1.
    auto fresh = std::make_unique<LocalPlayerService>(std::vector<LocalPlayerService::Rival>{}, true);
    service_ = fresh.get();
    platform::Platform::SetPlayers(std::move(fresh));
    social = &Start();
    Tick();
    EXPECT_TRUE(social->IsAuthenticated());
}

TEST_F(SocialPlatformsManagerTest, GoingToTheBackgroundSignedOutStoresThatForTheNextStart) {
    // The stored 1 stands for an earlier signed-in run. Both this and the refusal must be set
    // before Start(), because the silent sign-in is asked for as the manager starts.
    Settings().SetInt(SocialPlatformsManager::kLoggedInKey, 1);
    service_->SetAcceptSignIn(false);
    Start();
    Tick(2);
    EXPECT_EQ(Settings().GetInt(SocialPlatformsManager::kLoggedInKey), 1);  // a failed sign-in changes nothing
    // Pausing the scene is the move to the background. The manager then writes its current sign-in
    // state, so the 1 left by the earlier run becomes 0.
    Scene().SetPaused(true);
    EXPECT_EQ(Settings().GetInt(SocialPlatformsManager::kLoggedInKey), 0);
}

TEST_F(SocialPlatformsManagerTest, TheLeaderboardSignsInFirstPostsTheSavedBestsThenShowsTheScreen) {
    SocialPlatformsManager& social = Start();
    auto& save = *game::SaveManager::Instance();
    save.state.bestScore = 6000;
    save.state.bestSurviveTime = 75;
    save.state.bestKill = 12;
    save.state.bestMaxCombo = 7;
    Settings().SetString("PlayerName", "Mitzkin");
    // The player is still signed out, so this call asks for a sign-in first; posting the four
    // bests and showing the screen wait for the answer that the next Tick() brings.
    social.ShowLeaderboard();
    EXPECT_FALSE(social.leaderboardScreen->Shown());
    Tick();
    EXPECT_EQ(Stored(social.scoreLeaderboardID), "6000");
    EXPECT_EQ(Stored(social.surviveTimeLeaderboardID), "75");
    EXPECT_EQ(Stored(social.killCountboardID), "12");
    EXPECT_EQ(Stored(social.maxComboboardID), "7");
    ASSERT_TRUE(social.leaderboardScreen->Shown());
    // The screen opens on the scores: 6000 for the player, then Tom with 5000 and Luna with 800.
    const auto rows = social.leaderboardScreen->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Mitzkin");
    EXPECT_EQ(rows[0].rank, "1");
    EXPECT_TRUE(rows[0].highlighted);
    EXPECT_EQ(rows[1].name, "Tom");
    EXPECT_FALSE(rows[1].highlighted);

    social.leaderboardScreen->Show(LeaderboardScreen::Tab::SurviveTime);
    ASSERT_EQ(social.leaderboardScreen->Rows().size(), 1u);
    EXPECT_EQ(social.leaderboardScreen->Rows()[0].value, "75s");
}

TEST_F(SocialPlatformsManagerTest, ARefusedSignInShowsNothing) {
    service_->SetAcceptSignIn(false);
    SocialPlatformsManager& social = Start();
    social.ShowLeaderboard();
    social.ShowAchievements();
    Tick(2);
    EXPECT_FALSE(social.leaderboardScreen->Shown());
    // The key stays absent: a refused sign-in does not even store a 0.
    EXPECT_FALSE(Settings().HasKey(SocialPlatformsManager::kLoggedInKey));
}

TEST_F(SocialPlatformsManagerTest, ListedAchievementsCompleteWhenTheirThresholdIsReached) {
    SocialPlatformsManager& social = Start();
    social.ReportListedAchievements({{"a1", 1}, {"a5", 5}, {"a10", 10}}, 5);
    EXPECT_FALSE(Settings().HasKey(LocalPlayerService::AchievementKey("a1")));  // signed out: nothing
    social.Authenticate();
    Tick();
    engine::LogCapture log;
    // With a value of 5, a1 (1) and a5 (5) are complete, as reaching the threshold is enough. a10
    // gets no entry at all, not a partial 50.
    social.ReportListedAchievements({{"a1", 1}, {"a5", 5}, {"a10", 10}}, 5);
    Tick();
    EXPECT_EQ(Settings().GetInt(LocalPlayerService::AchievementKey("a1")), 100);
    EXPECT_EQ(Settings().GetInt(LocalPlayerService::AchievementKey("a5")), 100);
    EXPECT_FALSE(Settings().HasKey(LocalPlayerService::AchievementKey("a10")));
    EXPECT_TRUE(log.Contains("achivement progress : SUCCESS"));
}

TEST_F(SocialPlatformsManagerTest, APlayerBelowTheFirstTenIsShownUnderTheList) {
    const auto& ids = game::LeaderboardIds::Get();
    std::vector<LocalPlayerService::Rival> rivals;
    // Bot0 has 100 and Bot11 has 89, so the player's 3 comes 13th. The list shows ten rows and the
    // player's own row is added as the eleventh.
    for (int i = 0; i < 12; ++i) rivals.push_back({"Bot" + std::to_string(i), {{ids.leaderboard_max_combo, 100 - i}}});
    // Replaces and destroys the fixture's service, so service_ must not be used in this test.
    platform::Platform::SetPlayers(std::make_unique<LocalPlayerService>(rivals, true));
    SocialPlatformsManager& social = Start();
    social.Authenticate();
    Tick();
    social.SendMaxCombo(3);
    Settings().SetString(LocalPlayerService::BoardKey(ids.leaderboard_high_score), "garbage");
    social.leaderboardScreen->Show(LeaderboardScreen::Tab::MaxCombo);
    const auto rows = social.leaderboardScreen->Rows();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.back().rank, "13");
    EXPECT_EQ(rows.back().value, "x3");
    EXPECT_TRUE(rows.back().highlighted);
    social.leaderboardScreen->Show(LeaderboardScreen::Tab::Score);  // a damaged stored best reads as 0
    EXPECT_EQ(social.leaderboardScreen->Rows().back().value, "0");
}

TEST_F(SocialPlatformsManagerTest, TheEndOfAMatchCompletesTheKnockoutAchievementsTheSavedTotalReached) {
    SocialPlatformsManager& social = Start();
    social.knockoutAchievements = {{"first", 1}, {"ten", 10}};
    social.Authenticate();
    Tick();
    // A total of 4 reaches the threshold of 1 but not that of 10. The total must be in place
    // before OnGameEnd is raised, since that is when it is compared.
    game::SaveManager::Instance()->state.totalKillCount = 4;
    game::GameManager::OnGameEnd.Invoke();
    Tick();
    EXPECT_EQ(Settings().GetInt(LocalPlayerService::AchievementKey("first")), 100);
    EXPECT_FALSE(Settings().HasKey(LocalPlayerService::AchievementKey("ten")));
    scene_.reset();
    // The event is static and outlives the scene; a listener left behind would be called on a
    // destroyed manager.
    EXPECT_EQ(game::GameManager::OnGameEnd.Count(), 0u);  // the manager stopped listening with its scene
}
