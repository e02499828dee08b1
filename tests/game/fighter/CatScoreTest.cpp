/*
 * Checks how points reach a fighter and what they change: score, combo count, level, maximum
 * health, body size and the ultimate meter. Points come in through gainScore or an eaten piece, or
 * are written straight into progress.score to reach a limit exactly. Levels are then raised by
 * LevelStep, called directly or by the fighter's own frame. The expected numbers rest on the
 * fixture's tuning: levels of 100 and 200 points, a health slot of 20 and a combo timer of 2.5
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"
#include "game/fighter/Piece.h"
#include "game/ui/Hud.h"
#include "game/match/MatchHud.h"

using game::Cat;

class CatScoreTest : public FighterFixture {};

TEST_F(CatScoreTest, APieceGivesFortyThreePointsAndNoBonusText) {
    Cat& player = AddPlayer({0, 0, 0});
    player.gainScore(0.1f, false, false, false, 1);
    EXPECT_EQ(player.progress.score, 43);
    EXPECT_FALSE(player.bonusScoreText->visible);
}

TEST_F(CatScoreTest, ComboBonusStartsAtTheSecondPunchAndBreaksAfterTheTimer) {
    Cat& player = AddPlayer({0, 0, 0});
    Step();
    const int punch = 437;  // a landed punch on a size-1 fighter
    player.gainScore(1, true, false, true, 1);
    EXPECT_EQ(player.progress.score, punch);
    player.gainScore(1, true, false, true, 1);
    // The second punch adds a bonus of 20 and the third 30, so the totals run 437, 894, 1361.
    EXPECT_EQ(player.progress.score, 2 * punch + 20);
    player.gainScore(1, true, false, true, 1);
    EXPECT_EQ(player.progress.score, 3 * punch + 20 + 30);
    EXPECT_EQ(player.pController->maxComboCount, 3);
    EXPECT_EQ(Gm().playerMaxCombo, 3);
    // The text shows the punch's own gain; the combo bonus of 30 is left out of it.
    EXPECT_EQ(player.bonusScoreText->text, "+437");
    // Just before the timer runs out the combo lives; then it breaks.
    StepSeconds(Gm().tuning.initialComboTimer - 0.1f);
    EXPECT_EQ(player.progress.tempPunchCount, 3);
    // The wait above ran 144 frames, 2.4 s; these 12 more make 2.6 s, past the 2.5 s timer.
    StepSeconds(0.2f);
    EXPECT_EQ(player.progress.tempPunchCount, 0);
    int before = player.progress.score;
    player.gainScore(1, true, false, true, 1);
    EXPECT_EQ(player.progress.tempPunchCount, 1);
    EXPECT_EQ(player.progress.score, before + punch);
}

TEST_F(CatScoreTest, BotsCountCombosButEarnNoBonus) {
    Cat& bot = AddBot({0, 0, 0});
    bot.gainScore(1, true, false, true, 1);
    bot.gainScore(1, true, false, true, 1);
    EXPECT_EQ(bot.progress.tempPunchCount, 2);
    // The same two punches give a player 894; a bot gets 874, without the 20.
    EXPECT_EQ(bot.progress.score, 2 * 437);
}

TEST_F(CatScoreTest, LevelsFollowTheCumulativeLimits) {
    Cat& player = AddPlayer({0, 0, 0});
    Step();
    game::PlayerController& input = *player.pController;
    engine::SceneObject& bar = Scene().CreateObject("levelBar");
    auto& fill = bar.AddComponent<engine::ui::Image>();
    // The fixture builds no level bar, so the test hands the controller one whose Image can be
    // read back.
    input.levelBar = &bar;
    player.progress.score = 100;
    player.LevelStep();
    // A limit still belongs to its own level: 100 points fill the bar, and it takes 101 to reach
    // level 2.
    EXPECT_EQ(player.progress.currentLevel, 1);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1);
    player.progress.score = 101;
    player.LevelStep();
    EXPECT_EQ(player.progress.currentLevel, 2);
    // The bar counts points inside the level: 101 less the 100 spent on level 1 leaves 1 of 200.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f / 200);
    EXPECT_EQ(player.progress.thisLevelScore, 100);
    EXPECT_FLOAT_EQ(player.vitals.maxHealth, 80);
    EXPECT_EQ(Gm().playerCurrentLevel, 2);
}

TEST_F(CatScoreTest, AJumpOfSeveralLevelsAddsOneSlotPerLevelAndTheTopShowsFullLevel) {
    Cat& bot = AddBot({0, 0, 0});
    Step();
    // The table's limits added up, 100 + 200; a score of 299 is therefore still level 2.
    ASSERT_EQ(bot.progress.maxLevelScore, 300);
    bot.progress.score = 299;
    bot.LevelStep();
    EXPECT_EQ(bot.progress.currentLevel, 2);
    EXPECT_FLOAT_EQ(bot.vitals.maxHealth, 80);
    bot.progress.score = 300;  // the final branch: one level a frame up to one above the table
    bot.LevelStep();
    EXPECT_EQ(bot.progress.currentLevel, 3);
    bot.LevelStep();
    EXPECT_EQ(bot.progress.currentLevel, 3);
    // Two levels gained at one slot each: 60 + 2 * 20.
    EXPECT_FLOAT_EQ(bot.vitals.maxHealth, 100);
    Step();
    EXPECT_FLOAT_EQ(bot.vitals.bodySize, Gm().tuning.maxBodySize);
}

// The fighter's own frames level it for scores written from outside between them (a revive, a new
// match), one level a frame past the top of the table, never down, and from level one after a reset.
TEST_F(CatScoreTest, TheFramesLevelForScoresWrittenBetweenThem) {
    Cat& bot = AddBot({0, 0, 0});
    Step();
    struct Row {
        int score;  // written before the frames; -1: the fighter is reset instead
        int frames, level;
        float maxHealth;
    };
    // The rows run in order on one bot, so each starts from the level the last one left. A score
    // of 0 keeps level 3, while after a reset 400 points need two frames to climb from 1 to 3.
    const Row rows[] = {{99, 1, 1, 60},  {150, 1, 2, 80},  {150, 4, 2, 80}, {299, 1, 2, 80}, {300, 1, 3, 100},
                        {300, 3, 3, 100}, {0, 1, 3, 100},  {-1, 1, 1, 60},  {120, 1, 2, 80}, {-1, 1, 1, 60},
                        {400, 1, 2, 80},  {400, 1, 3, 100}, {400, 2, 3, 100}};
    for (const Row& row : rows) {
        if (row.score < 0)
            bot.resetValues();
        else
            bot.progress.score = row.score;
        Step(row.frames);
        EXPECT_EQ(bot.progress.currentLevel, row.level) << "score " << row.score;
        EXPECT_FLOAT_EQ(bot.vitals.maxHealth, row.maxHealth) << "score " << row.score;
    }
}

TEST_F(CatScoreTest, EatingAPieceScoresFillsTheMeterAndReturnsThePiece) {
    game::PoolManager& pools = AddPools(1, 4);
    StopPieceTimer();
    Cat& bot = AddBot({0, 0, 0});
    Step();
    engine::SceneObject* piece = pools.Spawn(game::PoolManager::kPiecePool, {0, 0, 0}, 0);
    ASSERT_NE(piece, nullptr);
    bot.skillState.ultimateValue = 0;
    bot.skillState.pieceCountForUltimate = 10;
    int before = bot.progress.score;
    // No frame passes between the spawn and this call, so the piece is eaten by the call and not
    // by a physics contact.
    piece->GetComponent<game::Piece>()->OnTriggerEnter(*bot.bodyCollider);
    EXPECT_EQ(bot.progress.score, before + 43);
    EXPECT_FLOAT_EQ(bot.skillState.ultimateValue, 0.2f);
    EXPECT_FALSE(piece->ActiveInHierarchy());
}

TEST_F(CatScoreTest, AnOffScreenPieceOlderThanTenSecondsIsRecycled) {
    game::PoolManager& pools = AddPools(1, 4);
    StopPieceTimer();
    Step();
    engine::SceneObject* piece = pools.Spawn(game::PoolManager::kPiecePool, {30, 30, 0}, 0);
    ASSERT_NE(piece, nullptr);
    // 594 frames, just short of ten seconds; the 18 below bring the age to 10.2 s.
    StepSeconds(9.9f);
    EXPECT_TRUE(piece->ActiveInHierarchy());
    StepSeconds(0.3f);
    EXPECT_FALSE(piece->ActiveInHierarchy());
}
