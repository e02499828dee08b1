/*
 * Follows a knock-out through the whole death sequence: the results written to the save, the
 * revive offer, the video that pays for it, and the lottery when there is no revive. Tests put
 * their values straight into the GameManager, knock the player out, and run frames until either
 * the revive popup or the lottery is up. The flows, the save and the settings are shared by the
 * whole scene, so tests that loop over several cases start each with RestartIn. That call goes
 * through the lottery and results screens as a player would.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScreenTransition.h"
#include "game/social/Utils.h"
#include "game/control/PlayerController.h"
#include "game/ui/Hud.h"
#include "game/match/RunningMatchFixture.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/ResultsFlow.h"
#include "game/match/flows/SkinScreenFlow.h"

using engine::ui::ScreenTransition;
using game::DeathFlow;
using game::GameModel;

// A real match scene; the player is knocked out by a bot and the death flow takes over.
class DeathFlowTest : public RunningMatchFixture {
protected:
    DeathFlow& Death() { return *DeathFlow::Instance(); }
    bool LotteryShown() { return ScreenTransition::Shown(game::LotteryFlow::Instance()->screen.root); }
    // Waits for a living player first, since one may still be coming back from a revive or a
    // start. Health is set to 1 so that a single point of damage from the first bot is fatal. No
    // frame runs after the hit, so a caller can still change the match values before the death
    // sequence reads them.
    void KnockOut() {
        ASSERT_TRUE(RunFramesUntil([&] { return gm->playerObject->ActiveSelf() && !player->vitals.isDead; }));
        player->vitals.health = 1;
        player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
        ASSERT_TRUE(player->vitals.isDead);
    }
    // Knocks the player out and waits for the end of the death sequence: true if a revive was offered.
    bool DieAndSeeTheOffer() {
        KnockOut();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(RunFramesUntil([&] { return Death().RevivePopupShown() || LotteryShown(); }));
        return Death().RevivePopupShown();
    }
    // Needs the revive popup to be up and an ad that completes. The reward arrives some frames
    // later, so this waits until the player is active and alive again.
    void Revive() {
        Death().ShowIncentivizedAd();
        ASSERT_TRUE(RunFramesUntil([&] { return gm->playerObject->ActiveSelf() && !player->vitals.isDead; }));
    }
    // Leaves whatever match or lottery is current by way of the results screen's home button and
    // starts a new match in the given mode. The two frames let the start take effect before a test
    // writes its own values.
    void RestartIn(const std::string& model) {
        game::LotteryFlow::Instance()->OnSkipLotteryUI();
        game::ResultsFlow::Instance()->OnBackHomeButtonClick();
        StartMatchThroughThePanel(model);
        Frames(2);
    }
};

TEST_F(DeathFlowTest, RevivesPerModeAreOneOrTwoInSurvive) {
    const std::pair<const char*, int> modes[] = {{"EndLess", 1}, {"Time", 1}, {"Level", 1}, {"Survive", 2}};
    for (auto [model, revives] : modes) {
        SCOPED_TRACE(model);
        RestartIn(model);
        for (int i = 0; i < revives; ++i) {
            ASSERT_TRUE(DieAndSeeTheOffer()) << "death " << i + 1;
            Revive();
        }
        // With one revive the second death goes to the lottery, and in Survive the third does. The
        // lottery left open here is what the next round's RestartIn skips.
        EXPECT_FALSE(DieAndSeeTheOffer()) << "the death after the last revive goes to the lottery";
        EXPECT_TRUE(LotteryShown());
    }
}

TEST_F(DeathFlowTest, ARevivedMatchCarriesOnFromTheMomentOfDeathWithAFreshCountdown) {
    RestartIn("Time");
    // A value far from the full 180, so that the check after the revive can tell a refilled
    // countdown from one that went on.
    gm->timer = 100;
    // The score is held by both the manager and the player, so both are set to agree before the
    // death.
    gm->playerScore = player->progress.score = 1234;
    gm->playerKillCount = 3;
    gm->playerDieTime = 12.9f;
    ASSERT_TRUE(DieAndSeeTheOffer());
    EXPECT_EQ(game::Hud::GetText(Death().screen.Find("reviveScoreText")), "1234");
    EXPECT_EQ(game::Hud::GetText(Death().screen.Find("reviveKillText")), "3");
    EXPECT_FALSE(gm->isShowTime) << "the countdown stops while the revive is offered";
    // The 12.9 seconds are saved as whole seconds, and the revived match later goes on from this
    // 12.
    EXPECT_EQ(game::SaveManager::Instance()->state.lastSurviveTime, 12);
    EXPECT_EQ(game::Hud::GetText(gm->lastSurviveTimeText), "12s");
    Revive();
    EXPECT_EQ(gm->playerScore, 1234);
    EXPECT_EQ(player->progress.score, 1234);
    EXPECT_EQ(gm->playerKillCount, 3);
    EXPECT_NEAR(gm->playerDieTime, 12, 0.1f) << "the survival clock goes on from the whole seconds";
    EXPECT_TRUE(gm->isShowTime);
    EXPECT_NEAR(gm->timer, 180, 0.5f);
    EXPECT_TRUE(gm->playerController->isStartingFromRevive);
    // The default of -1 makes a key that was not written fail the check. A restart leaves 1 here,
    // a revive leaves 0.
    EXPECT_EQ(Settings().GetInt("StartBiggerReady", -1), 0);
    EXPECT_EQ(game::SaveManager::Instance()->state.rewardedCount, 1);
}

TEST_F(DeathFlowTest, BestsChangeOnlyWhenBeatenAndTheLastResultsAlwaysAreWritten) {
    game::SaveManager& save = *game::SaveManager::Instance();
    // Starting records for the comparison: the score will equal its best and the kills will pass
    // theirs by one, while both are still stored as the last results.
    save.SetBestScore(500);
    save.SetBestKill(2);
    RestartIn("EndLess");
    gm->playerScore = 500;  // equal: no new best
    gm->playerKillCount = 3;  // one more: a new best
    ASSERT_TRUE(DieAndSeeTheOffer());
    EXPECT_EQ(save.state.bestScore, 500);
    EXPECT_EQ(save.state.bestKill, 3);
    EXPECT_EQ(save.state.lastScore, 500);
    EXPECT_EQ(save.state.lastKill, 3);
    EXPECT_EQ(game::Hud::GetText(gm->bestKillText), "3");
}

TEST_F(DeathFlowTest, DecliningTheReviveGoesToTheLotteryAndThenTheMatchOverScreen) {
    RestartIn("EndLess");
    gm->playerScore = player->progress.score = 77;
    ASSERT_TRUE(DieAndSeeTheOffer());
    // The popup can count as shown before its screen transition does, so this waits for the screen
    // itself before declining.
    ASSERT_TRUE(RunFramesUntil([&] { return engine::ui::ScreenTransition::Shown(Death().screen.root); }, 1));
    Death().CloseGetPreviousLevelPopup();
    EXPECT_TRUE(LotteryShown());
    EXPECT_EQ(game::Hud::GetText(gm->gameFailedSceneScoreText), "77");
    EXPECT_EQ(gm->tempPlayerScore, 0) << "the snapshot is cleared";
    game::LotteryFlow::Instance()->OnSkipLotteryUI();
    EXPECT_TRUE(ScreenTransition::Shown(game::ResultsFlow::Instance()->gameFailedScene.root));
}

TEST_F(DeathFlowTest, AVideoClosedEarlyOrFailedGrantsNoRevive) {
    // Two ways to miss the reward. Close pairs with an ad that is there but ends early. Complete
    // pairs with no ad to fill the request, so its mode of ending does not come into play.
    for (auto mode : {platform::DesktopAndroidSide::VideoMode::Close, platform::DesktopAndroidSide::VideoMode::Complete}) {
        const bool fill = mode == platform::DesktopAndroidSide::VideoMode::Complete ? false : true;
        SCOPED_TRACE(fill ? "closed early" : "no ad");
        desktopAds_->Settings().videoMode = mode;
        desktopAds_->Settings().fill = fill ? platform::DesktopAndroidSide::Fill::Always : platform::DesktopAndroidSide::Fill::Never;
        RestartIn("EndLess");
        ASSERT_TRUE(DieAndSeeTheOffer());
        Death().ShowIncentivizedAd();
        // Just long enough for the failed request to answer, so the toast is read while it is
        // still up.
        Frames(3);
        if (!fill) {
            ASSERT_TRUE(desktopAds_->State().toast);
            EXPECT_EQ(desktopAds_->State().toast->text, "暂无广告资源");
        }
        Frames(60);
        EXPECT_FALSE(gm->playerObject->ActiveSelf());
        EXPECT_TRUE(Death().RevivePopupShown());
        EXPECT_FALSE(gm->RequestReward) << "the video button waits for the next offer";
        // RequestReward is already false, so a further press neither plays a video nor counts a
        // reward.
        Death().ShowIncentivizedAd();  // does nothing now
        EXPECT_EQ(game::SaveManager::Instance()->state.rewardedCount, 0);
        Death().CloseGetPreviousLevelPopup();  // the decline still ends the match
        EXPECT_TRUE(LotteryShown());
    }
}

TEST_F(DeathFlowTest, AScreenshotDuringTheMatchSkipsTheReviveAndTheLottery) {
    RestartIn("EndLess");
    gm->screenshotTaken = true;
    KnockOut();
    // About 3.3 seconds at 60 frames a second, in which neither screen may come up. There is no
    // event to wait for when the expected outcome is that nothing appears.
    Frames(200);
    EXPECT_FALSE(Death().RevivePopupShown());
    EXPECT_FALSE(LotteryShown());
    EXPECT_FALSE(gm->playerObject->ActiveSelf());
}

TEST_F(DeathFlowTest, TheRateOfferSkipsReviveAndLotteryWhenItsThresholdsAreMet) {
    // The rate offer also depends on the number of sessions, so this is set before the match.
    game::Utils::SetSessionCount(3);
    RestartIn("EndLess");
    int offers = 0;
    auto seen = Scene().Events().Subscribe<game::RateOfferShown>([&](const game::RateOfferShown& e) {
        // Adds 1 for the popup kind of offer and 0 for another kind, so the check below also
        // catches a popup announced twice.
        offers += e.offer == game::RateOfferShown::Offer::ShowPopup;
    });
    KnockOut();
    // Written after the knock-out but before the next frame, so the death sequence sees exactly
    // these values. Each is one above its threshold.
    gm->playerDieTime = DeathFlow::kRateSurviveTime + 1;
    gm->playerScore = DeathFlow::kRateScore + 1;
    Frames(200);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(Settings().GetInt("RatePopUpShowed", 0), 1);
    EXPECT_FALSE(Death().RevivePopupShown());
    EXPECT_FALSE(LotteryShown());
}

TEST_F(DeathFlowTest, TheDeathQueuesTheSkinsWhoseGoalTheMatchBeatAndNotOnesItOnlyEqualled) {
    game::SkinController* scoreSkin = nullptr;
    // Looks for a locked skin with a score goal and neither of the kill goals, since an earlier
    // goal would decide in place of the score.
    for (game::SkinController* skin : gm->skinsList)
        if (skin->isLocked && skin->scoreCount > 0 && skin->killProgressCount == 0 && skin->oneGameKillCount == 0) {
            scoreSkin = skin;
            break;
        }
    ASSERT_NE(scoreSkin, nullptr);
    // The queue holds positions in skinsList and not pointers, so the skin is turned into its
    // index for the search.
    const int index = static_cast<int>(std::find(gm->skinsList.begin(), gm->skinsList.end(), scoreSkin) - gm->skinsList.begin());
    const struct {
        int score;
        bool queued;
    } cases[] = {{scoreSkin->scoreCount, false}, {scoreSkin->scoreCount + 1, true}};
    // The equal score has to run first. The loop empties the queue but not lastUnlockedSkin, which
    // would still point at this skin after the round that unlocks it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        RestartIn("EndLess");
        gm->unlockedSkinList.clear();
        gm->playerScore = player->progress.score = c.score;
        ASSERT_TRUE(DieAndSeeTheOffer());
        // A queued skin may already have been taken off the list for the skin screen, so either
        // place counts as queued.
        const bool queuedOrShown = std::count(gm->unlockedSkinList.begin(), gm->unlockedSkinList.end(), index) > 0 ||
                                   game::SkinScreenFlow::Instance()->lastUnlockedSkin == scoreSkin;
        EXPECT_EQ(queuedOrShown, c.queued);
        if (Death().RevivePopupShown()) Death().CloseGetPreviousLevelPopup();
    }
}
