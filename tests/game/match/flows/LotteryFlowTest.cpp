/*
 * Covers the lottery that follows a match, from the first offer through the spin to the prizes,
 * and then the wheel on its own. The flow decides which panel and buttons are up and counts the
 * prizes of the visit in the manager's lotteryOnce. The wheel picks a random distance, glides to
 * the nearest item and reports the prize through onResult. The flow tests run frames until a panel
 * appears, while the wheel tests open its panel by hand and drive it directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/ScreenTransition.h"
#include "game/ui/Hud.h"
#include "game/match/RunningMatchFixture.h"
#include "game/match/UICenterOnChild.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/ResultsFlow.h"

using engine::ui::ScreenTransition;
using game::LotteryFlow;

class LotteryFlowTest : public RunningMatchFixture {
protected:
    LotteryFlow& Lottery() { return *LotteryFlow::Instance(); }
    bool Shown(const char* part) { return game::Hud::Shown(Lottery().screen.Find(part)); }
    // The wheel panel up, as a spin starts it.
    game::UICenterOnChild& ShownWheel() {
        Lottery().ShowLotteryReward();
        // Swaps the panels by hand instead of pressing a spin button, so the wheel is up but not
        // yet thrown and the test decides when it starts.
        game::Hud::SetShown(Lottery().screen.Find("LotteryRewardFirstUI"), false);
        game::Hud::SetShown(Lottery().screen.Find("LotteryRewardLotteryUI"), true);
        Lottery().wheel->ComputeChildrenPositions();
        return *Lottery().wheel;
    }
    bool MatchOver() { return ScreenTransition::Shown(game::ResultsFlow::Instance()->gameFailedScene.root); }
    // The wheel thrown and reported: the prize panel is up.
    void SpinToTheEnd() {
        // A spin takes several seconds of game time, so the limit is longer than the usual 10.
        ASSERT_TRUE(RunFramesUntil([&] { return Shown("LotteryRewardEndUI"); }, 12));
    }
};

TEST_F(LotteryFlowTest, TheFirstLotteryEverIsFreeAndLaterOnesCostAVideo) {
    // With no stored value the default "0" stands for a free lottery not yet offered.
    EXPECT_EQ(Settings().GetString("FirstLottery", "0"), "0");
    Lottery().ShowLotteryReward();
    EXPECT_EQ(Settings().GetString("FirstLottery"), "1") << "decided as soon as the free offer shows";
    EXPECT_TRUE(Shown("firstUIFreeButton"));
    EXPECT_FALSE(Shown("firstUIVideoButton"));
    Lottery().OnSkipLotteryUI();
    EXPECT_TRUE(MatchOver());
    Frames(30);
    Lottery().ShowLotteryReward();
    EXPECT_FALSE(Shown("firstUIFreeButton"));
    EXPECT_TRUE(Shown("firstUIVideoButton"));
}

TEST_F(LotteryFlowTest, AFreeSpinThenASecondPrizeForAVideoAnnouncesBothAndClosesAfterFourSeconds) {
    Lottery().ShowLotteryReward();
    Lottery().OnFreeLotteryUI();
    EXPECT_TRUE(Shown("LotteryRewardLotteryUI"));
    SpinToTheEnd();
    EXPECT_EQ(gm->lotteryOnce, 1);
    EXPECT_TRUE(Shown("playerReward1"));
    EXPECT_FALSE(Shown("playerReward2"));
    EXPECT_TRUE(gm->RequestReward);
    // The first prize has armed RequestReward. The first tap uses it up, so the second one finds
    // nothing to ask for.
    Lottery().OnEndUIVideoButton();
    Lottery().OnEndUIVideoButton();  // a second tap before the video ends asks for nothing
    ASSERT_TRUE(RunFramesUntil([&] { return Shown("playerReward2"); }, 2));
    EXPECT_FALSE(Shown("endUIFreeButton"));
    EXPECT_FALSE(Shown("endUIVideoButton"));
    // Brackets the four seconds: after about 3.5 the prizes are still up, and the match-over
    // screen has to follow within one more second.
    Frames(static_cast<int>(3.5f / kDt));
    EXPECT_FALSE(MatchOver());
    ASSERT_TRUE(RunFramesUntil([&] { return MatchOver(); }, 1));
    EXPECT_EQ(gm->lotteryOnce, 0);
    EXPECT_TRUE(Shown("LotteryRewardFirstUI")) << "ready for next time";
}

TEST_F(LotteryFlowTest, AThirdPrizeImageIsRefused) {
    // Both prize images count as taken, so a further result has to be logged as an error and leave
    // the count at 2.
    gm->lotteryOnce = 2;
    engine::LogCapture capture;
    Lottery().OnLotteryEndHandle(3);
    EXPECT_TRUE(capture.Contains("奖励出错"));
    EXPECT_EQ(gm->lotteryOnce, 2);
}

TEST_F(LotteryFlowTest, ThePrizeTableMapsTheEightPrizesToTheirSkins) {
    // The prize table holds positions in skinsList, so a change in the order of the skins breaks
    // this pairing and fails here.
    for (size_t i = 0; i < LotteryFlow::kPrizeSkins.size(); ++i)
        EXPECT_EQ(Lottery().players[i], gm->skinsList[static_cast<size_t>(LotteryFlow::kPrizeSkins[i])]->skinName) << i;
}

// ---------------------------------------------------------------- the wheel

TEST_F(LotteryFlowTest, TheWheelSnapsToTheNearestItemAndAHalfwayTiePicksTheEarlierOne) {
    game::UICenterOnChild& wheel = ShownWheel();
    const auto& positions = wheel.ChildrenPositions();
    ASSERT_GE(positions.size(), 3u);
    // One unit past item 1 still snaps back to it, and the call also records that item as the
    // centre one.
    EXPECT_FLOAT_EQ(wheel.FindClosestChildPos(positions[1] + 1), positions[1]);
    EXPECT_EQ(wheel.CenterIndex(), 1);
    const float halfway = (positions[1] + positions[2]) / 2;
    EXPECT_FLOAT_EQ(wheel.FindClosestChildPos(halfway), positions[1]);
    EXPECT_EQ(wheel.CenterIndex(), 1);
    // Every throw of the spin lands on an item of the strip.
    EXPECT_LT(positions.back(), game::UICenterOnChild::kThrowMin);
}

TEST_F(LotteryFlowTest, ASpinHighlightsTheWinnerReportsItsPrizeAndTheNextSpinClearsIt) {
    game::UICenterOnChild& wheel = ShownWheel();
    int reported = -1;
    float atReport = 0;
    // Takes the place of the flow's own handler, so the result ends here and opens no prize panel.
    // The position is read inside the callback because it is the moment of the report that is
    // checked.
    wheel.onResult = [&](int index) {
        reported = index;
        atReport = wheel.ContentPosition();
    };
    wheel.BeginLottery();
    ASSERT_TRUE(RunFramesUntil([&] { return reported >= 0; }, 8));
    // The index is -1 while nothing is chosen, and casting that to size_t below would read far
    // outside the list.
    ASSERT_GE(wheel.CenterIndex(), 0);
    EXPECT_GE(wheel.random, game::UICenterOnChild::kThrowMin);
    EXPECT_LE(wheel.random, game::UICenterOnChild::kThrowMax);
    engine::SceneObject* winner = wheel.gameObjects[static_cast<size_t>(wheel.CenterIndex())];
    // The items are named after their prize number, so the report is the prize and not the item's
    // place on the strip.
    EXPECT_EQ(std::to_string(reported), winner->Name());
    EXPECT_EQ(game::Hud::GetColor(winner), wheel.state[1]);
    EXPECT_NEAR(atReport, wheel.TargetPosition(), 1.0f) << "the glide stops within a unit";
    wheel.BeginLottery();
    // Checked without running a frame: starting the spin itself takes the highlight off and
    // forgets the winner.
    EXPECT_EQ(game::Hud::GetColor(winner), wheel.state[0]);
    EXPECT_EQ(wheel.CenterIndex(), -1);
}
