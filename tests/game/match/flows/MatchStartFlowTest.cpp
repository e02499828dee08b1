/*
 * Covers the ways into a match: the mode panel, the trial skins, the next-stage button and the
 * restart. They share the same manager fields, such as the countdown and the mode flags, but do
 * not reset the same ones, and much of what is checked here is that difference. A test usually
 * ends the match that SetUp started, sets up what the next start should find, and then starts
 * through the route in question. Stage and name are read back from the settings, the skin from the
 * save.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/ScreenTransition.h"
#include "game/ui/Hud.h"
#include "game/match/RunningMatchFixture.h"
#include "game/match/StartGameScene.h"
#include "game/match/TestSkin.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/ResultsFlow.h"

using engine::ui::ScreenTransition;
using game::GameModel;
using game::MatchStartFlow;
using game::ResultsFlow;

class MatchStartFlowTest : public RunningMatchFixture {
protected:
    MatchStartFlow& Start() { return *MatchStartFlow::Instance(); }
    ResultsFlow& Results() { return *ResultsFlow::Instance(); }
    // Ends the running match: knocked out, revive declined, lottery skipped, back home.
    void EndTheMatchAndGoHome() {
        // One point of health and one of damage, so the first bot's hit ends the match whatever
        // the player's state was.
        player->vitals.health = 1;
        player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
        game::DeathFlow& death = *game::DeathFlow::Instance();
        game::LotteryFlow& lottery = *game::LotteryFlow::Instance();
        ASSERT_TRUE(RunFramesUntil([&] { return death.RevivePopupShown() || ScreenTransition::Shown(lottery.screen.root); }));
        // The offer is missing when the death leads straight to the lottery, and in both cases the
        // skip that follows opens the way to the results screen.
        if (death.RevivePopupShown()) death.CloseGetPreviousLevelPopup();
        lottery.OnSkipLotteryUI();
        Results().OnBackHomeButtonClick();
        Frames(2);
    }
    void Play(const std::string& model) {
        StartMatchThroughThePanel(model);
        Frames(2);
        // Makes sure the player really entered the arena, since a failed start would make the
        // later checks meaningless.
        ASSERT_TRUE(gm->playerObject->ActiveSelf());
    }
};

TEST_F(MatchStartFlowTest, ATimeMatchEndedByDeathLeavesItsCountdownForTheNextTimeMatch) {
    EndTheMatchAndGoHome();
    Play("Time");
    EXPECT_TRUE(game::Hud::Shown(gm->overTimeUI));
    EXPECT_FALSE(game::Hud::Shown(gm->levelTextUI));
    gm->timer = 100;
    EndTheMatchAndGoHome();
    // Read after the match has ended, because the countdown goes on between the knock-out and the
    // stop. From 100 it loses less than 5 seconds.
    const float held = gm->timer;  // it ran on during the knock-out until the death sequence stopped it
    EXPECT_LT(held, 100);
    EXPECT_GT(held, 95);
    Play("Time");
    EXPECT_NEAR(gm->timer, held, 0.05f) << "the mode panel does not reset the countdown";
    EndTheMatchAndGoHome();
    // The restart button belongs to the match-over screen, which the skip brings up again from the
    // home screen.
    game::LotteryFlow::Instance()->OnSkipLotteryUI();
    Results().OnRestartButtonClick();
    Frames(1);
    EXPECT_NEAR(gm->timer, 180, 0.1f) << "the restart does";
}

TEST_F(MatchStartFlowTest, ATimeMatchRunsOutIntoTheLotteryWithoutARevive) {
    EndTheMatchAndGoHome();
    Play("Time");
    // 0.05 seconds are three frames at 60 a second, so five are enough to pass zero. The countdown
    // is then already back at 180 for the next match.
    gm->timer = 0.05f;
    Frames(5);
    EXPECT_FALSE(gm->isShowTime);
    EXPECT_FLOAT_EQ(gm->timer, 180);
    EXPECT_FALSE(gm->playerObject->ActiveSelf());
    EXPECT_TRUE(ScreenTransition::Shown(game::LotteryFlow::Instance()->screen.root));
    EXPECT_FALSE(game::DeathFlow::Instance()->RevivePopupShown());
}

TEST_F(MatchStartFlowTest, AWonStageAdvancesTheStoredStageAtOnceAndTheNextStageButtonPlaysIt) {
    // Stored before the match starts, because the start takes the stage to play from here.
    Settings().SetInt("LEVEL", 4);
    EndTheMatchAndGoHome();
    Play("Level");
    EXPECT_EQ(gm->currentLevel, 4);
    EXPECT_EQ(game::Hud::GetText(gm->levelText), "当前关卡：4");
    // 2001 is enough to win stage 4. The next stage is won further down with 2501.
    gm->playerScore = 2001;
    Frames(1);
    EXPECT_EQ(Settings().GetInt("LEVEL", 0), 5) << "before the player chooses to play on";
    // The message names the stage just won, 4, although the stored stage has already moved on to
    // 5.
    EXPECT_EQ(game::Hud::GetText(gm->gameSuccessSceneScoreText), "成功通过关卡 4");
    ASSERT_TRUE(RunFramesUntil([&] { return ScreenTransition::Shown(Results().gameSuccessScene.root); }, 2));
    EXPECT_FALSE(gm->playerObject->ActiveSelf());
    Results().OnNextLevelButtonClick();
    Frames(2);
    EXPECT_TRUE(gm->playerObject->ActiveSelf());
    EXPECT_EQ(gm->currentLevel, 5);
    EXPECT_EQ(game::Hud::GetText(gm->levelText), "当前关卡：5");
    EXPECT_TRUE(gm->isShowLevel);
    gm->playerScore = 2501;
    Frames(1);
    EXPECT_EQ(Settings().GetInt("LEVEL", 0), 6);
}

TEST_F(MatchStartFlowTest, TheThreeTrialOffersAreDistinctAndStayTheSameAcrossShowings) {
    EndTheMatchAndGoHome();
    game::StartGameScene& panel = *Start().startGameScene;
    // Opens the panel without starting a match, so the offers can be read first.
    gm->ClickedPlayButton("EndLess");
    Frames(1);
    std::vector<std::string> first;
    for (game::TestSkin* card : panel.testSkin) first.push_back(card->skinName);
    // A set drops repeats, so three names left means three different skins.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    panel.startGameButton->Press();
    Frames(2);
    EndTheMatchAndGoHome();
    gm->ClickedPlayButton("EndLess");
    Frames(1);
    // Compared card by card, so the offers have to keep their order as well after a match was
    // played in between.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(panel.testSkin[i]->skinName, first[i]);
}

TEST_F(MatchStartFlowTest, ATrialCardPlaysItsSkinForOneVideoAndTheRestartPutsTheOwnSkinBack) {
    EndTheMatchAndGoHome();
    game::SaveState& save = game::SaveManager::Instance()->state;
    // A copy, because save refers to the live state and the trial is about to change the name in
    // it.
    const std::string own = *save.equippedSkinName;
    gm->ClickedPlayButton("EndLess");
    Frames(1);
    game::TestSkin& card = *Start().startGameScene->testSkin[0];
    card.button->Press();
    card.button->Press();  // a second tap before the video completes asks for no second video
    // Counts the recorded ad calls that mention a reward ad, so a second request would show up as
    // 2.
    auto videos = [&] {
        return std::count_if(desktopAds_->Calls().begin(), desktopAds_->Calls().end(),
                             [](const std::string& c) { return c.find("RewardAd") != std::string::npos; });
    };
    EXPECT_EQ(videos(), 1);
    ASSERT_TRUE(RunFramesUntil([&] { return gm->playerObject->ActiveSelf(); }, 3));
    EXPECT_EQ(*save.equippedSkinName, card.skinName);
    EXPECT_EQ(gm->LastSkinName, own);
    // Reads the stored save and not the live state. The live state holds the trial skin at this
    // point, while the stored one has to keep the own skin in case the game is closed during the
    // trial.
    EXPECT_EQ(game::Helper::Deserialize(game::Helper::Decrypt(Settings().GetString("save"))).equippedSkinName, own)
        << "a trial skin is never saved";
    EndTheMatchAndGoHome();
    game::LotteryFlow::Instance()->OnSkipLotteryUI();
    Results().OnRestartButtonClick();
    EXPECT_EQ(*save.equippedSkinName, own);
}

TEST_F(MatchStartFlowTest, EveryFreshStartClearsTheUltimateCountAndTheEmptyNameFieldGivesTheDefault) {
    // Any value other than 0 will do, as long as it is set before the match that has to clear it.
    player->skillState.ultimateClickCount = 7;
    EndTheMatchAndGoHome();
    game::Hud::SetText(gm->mainSceneInputField, "");
    Play("EndLess");
    EXPECT_EQ(player->skillState.ultimateClickCount, 0);
    EXPECT_EQ(Settings().GetString("PlayerName"), "乔治");
    EXPECT_EQ(player->catName, "乔治");
}

TEST_F(MatchStartFlowTest, TheRestartSetsTheFlagsOfEachMode) {
    struct Case {
        const char* model;
        bool time, level;
    };
    // Endless comes after Time and Level after Endless, so a flag left over from the mode before
    // would fail the check.
    for (Case c : {Case{"Time", true, false}, Case{"EndLess", false, false}, Case{"Level", false, true}}) {
        SCOPED_TRACE(c.model);
        EndTheMatchAndGoHome();
        Play(c.model);
        EndTheMatchAndGoHome();
        game::LotteryFlow::Instance()->OnSkipLotteryUI();
        Results().OnRestartButtonClick();
        // Checked before the next frame, so the values come from the restart alone and the
        // countdown is still exactly 180.
        EXPECT_EQ(gm->isShowTime, c.time);
        EXPECT_EQ(gm->isShowLevel, c.level);
        EXPECT_FLOAT_EQ(gm->timer, 180);
        EXPECT_EQ(Settings().GetInt("StartBiggerReady", 0), 1);
        Frames(2);
        EXPECT_TRUE(gm->playerObject->ActiveSelf());
    }
}
