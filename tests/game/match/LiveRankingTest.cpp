/*
 * Checks the live leaderboard drawn by LiveRanking and the camera choice of SpectatorCamera. The
 * fixture builds a board of four rows and registers its texts with the game manager; a test then
 * adds fighters, sets their scores and calls Rank, which fills the rows, the player's rank and the
 * cursor over the leader. The order in which fighters are added matters, since ties are settled by
 * it. The spectator test uses the same fighters but steps the camera directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fighter/FighterFixture.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/ui/Text.h"
#include "game/ui/Hud.h"
#include "game/match/LiveRanking.h"
#include "game/match/SpectatorCamera.h"

namespace {

// A board of four rows, plus readers for what a row shows. leaderboardNames and leaderboardScores
// run parallel: the same index means the same row.
class LiveRankingTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        board_ = &Scene().CreateObject("leaderBoard");
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& row = Scene().CreateObject("Row", board_);
            // The highlight has to be created first, because Highlighted reads child 0 of the row.
            Scene().CreateObject("Highlight", &row).SetActive(false);
            engine::SceneObject& score = Scene().CreateObject("Score", &row);
            score.AddComponent<engine::ui::Text>();
            engine::SceneObject& holder = Scene().CreateObject("Name", &row);
            engine::SceneObject& name = Scene().CreateObject("Text", &holder);
            name.AddComponent<engine::ui::Text>();
            Gm().leaderboardNames.push_back(&name);
            Gm().leaderboardScores.push_back(&score);
        }
        Gm().leaderBoard = board_;
    }
    std::string Name(int row) { return game::Hud::GetText(Gm().leaderboardNames[static_cast<size_t>(row)]); }
    std::string Score(int row) { return game::Hud::GetText(Gm().leaderboardScores[static_cast<size_t>(row)]); }
    bool Highlighted(int row) { return board_->Child(static_cast<size_t>(row)).Child(0).ActiveSelf(); }
    engine::Color NameColor(int row) { return game::Hud::GetColor(Gm().leaderboardNames[static_cast<size_t>(row)]); }
    // The same LiveRanking object serves all calls within a test, so anything it keeps between
    // rankings is tested as well.
    void Rank() { ranking_.printScores(Gm()); }

    engine::SceneObject* board_ = nullptr;
    game::LiveRanking ranking_;
};

}  // namespace

// All scores are 0, so the order of adding decides and Ada leads. A player without points gets a
// made-up rank from 20 to 25 instead of the real fourth place, shown highlighted in row four.
TEST_F(LiveRankingTest, AtTheStartTheFirstBotLeadsAndThePlayerShowsAPlaceholderRankInRowFour) {
    game::Cat& first = AddBot({-20, 0, 0}, "Ada");
    game::Cat& second = AddBot({20, 0, 0}, "Bo");
    AddBot({20, 20, 0}, "Cy").catId = 3;
    game::Cat& player = AddPlayer({0, 20, 0});
    first.catId = 1;
    second.catId = 2;
    Rank();
    EXPECT_EQ(Name(0), "1. Ada");
    EXPECT_EQ(Name(1), "2. Bo");
    EXPECT_TRUE(first.firstRankCursor->ActiveSelf());
    EXPECT_FALSE(second.firstRankCursor->ActiveSelf());
    EXPECT_FALSE(player.firstRankCursor->ActiveSelf());
    EXPECT_GE(Gm().playerRank, 20);
    EXPECT_LE(Gm().playerRank, 25);
    EXPECT_EQ(Name(3), std::to_string(Gm().playerRank) + ". Hero");
    EXPECT_TRUE(Highlighted(3));
    EXPECT_FALSE(Highlighted(0));
    EXPECT_EQ(NameColor(0), Gm().greyColor);
    int placeholder = Gm().playerRank;
    Rank();
    EXPECT_EQ(Gm().playerRank, placeholder);  // drawn once per match
}

// The player is added last and so loses a tie: 500 against Ada's 500 gives rank 2, and 501 gives
// rank 1. With the player among the top three, row four shows the fourth fighter, without
// highlight and in grey.
TEST_F(LiveRankingTest, APlayerTiedWithABotRanksBelowItAndTopThreeShowsTheFourthFighterInGrey) {
    game::Cat& a = AddBot({-20, 0, 0}, "Ada");
    game::Cat& b = AddBot({20, 0, 0}, "Bo");
    game::Cat& c = AddBot({20, 20, 0}, "Cy");
    game::Cat& player = AddPlayer({0, -20, 0});
    a.catId = 1, b.catId = 2, c.catId = 3;
    a.progress.score = 500, b.progress.score = 100, c.progress.score = 50;
    // The player's score is held both by the fighter and by the game manager. The tests set the
    // two together, so that rows and rank work from the same number.
    player.progress.score = Gm().playerScore = 500;
    Rank();
    EXPECT_EQ(Gm().playerRank, 2);
    EXPECT_EQ(Name(0), "1. Ada");
    EXPECT_EQ(Name(1), "2. Hero");
    EXPECT_TRUE(Highlighted(1));
    EXPECT_EQ(NameColor(1), engine::Color::White());
    EXPECT_EQ(Name(3), "4. Cy");
    EXPECT_FALSE(Highlighted(3));
    EXPECT_EQ(NameColor(3), Gm().greyColor);
    EXPECT_EQ(Score(3), "50");
    player.progress.score = Gm().playerScore = 501;
    Rank();
    EXPECT_EQ(Gm().playerRank, 1);
    EXPECT_TRUE(player.firstRankCursor->ActiveSelf());
    EXPECT_FALSE(a.firstRankCursor->ActiveSelf());
}

// The rows and the player's rank against a plain stable sort of many tied scores, and rows follow a
// change of score, name or place on the next ranking.
TEST_F(LiveRankingTest, ManyTiesKeepListOrderInTheRowsAndInThePlayersRank) {
    std::vector<game::Cat*> fighters;
    for (int i = 0; i < 30; ++i) {
        game::Cat& bot = AddBot({float(i % 6) * 8 - 20, float(i / 6) * 8 - 20, 0}, "Bot" + std::to_string(i + 1));
        bot.catId = i + 1;
        fighters.push_back(&bot);
    }
    game::Cat& player = AddPlayer({0, 30, 0});
    fighters.push_back(&player);
    const int playerScores[] = {0, 100, 200, 300, 200, 0};
    for (int round = 0; round < 6; ++round) {
        // Spreads four scores, 0 to 300, over thirty bots: in round 0 bot index 1 gets 7 % 4 = 3,
        // so 300. In round 3 the eight bots with indexes 0, 4, ... 28 have 300; the player also
        // has 300 but comes last in the list, which makes rank 9.
        for (size_t i = 0; i < fighters.size(); ++i)
            fighters[i]->progress.score = int((i * 7 + size_t(round) * 5) % 4) * 100;
        player.progress.score = Gm().playerScore = playerScores[round];
        std::vector<game::Cat*> expected = fighters;
        // The sort has to be stable to serve as the model: fighters with equal scores must stay in
        // the order they were added.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const game::Cat* a, const game::Cat* b) { return a->progress.score > b->progress.score; });
        Rank();
        const size_t place = size_t(std::find(expected.begin(), expected.end(), &player) - expected.begin());
        // At score 0 the rank is the random placeholder, so there is no fixed value to compare it
        // with.
        if (player.progress.score != 0) {
            EXPECT_EQ(Gm().playerRank, int(place) + 1) << "round " << round;
        }
        // Row four depends on the player's place: within the top three it belongs to the fourth
        // fighter, otherwise to the player with the player's own rank.
        const bool onTop = place < 3;
        for (size_t row = 0; row < (onTop ? 4u : 3u); ++row) {
            EXPECT_EQ(Name(int(row)), std::to_string(row + 1) + ". " + expected[row]->catName) << "round " << round;
            EXPECT_EQ(Score(int(row)), std::to_string(expected[row]->progress.score));
            EXPECT_EQ(Highlighted(int(row)), expected[row] == &player);
        }
        if (!onTop) {
            EXPECT_EQ(Name(3), std::to_string(Gm().playerRank) + ". Hero");
            EXPECT_TRUE(Highlighted(3));
        }
        for (game::Cat* f : fighters) EXPECT_EQ(f->firstRankCursor->ActiveSelf(), f == expected[0]);
    }
    // A new score and a new name together: the row must not keep the text of an earlier ranking.
    fighters[0]->progress.score = 5000;
    fighters[0]->catName = "Renamed";
    Rank();
    EXPECT_EQ(Name(0), "1. Renamed");
    EXPECT_EQ(Score(0), "5000");
}

// The limit counts characters, not bytes. A Chinese character here takes three bytes in UTF-8, so
// twelve of them are 36 bytes and still shown whole; the thirteenth is replaced by a single dot.
TEST(LiveRankingNames, TwelveCharactersShowWholeThirteenAreCut) {
    EXPECT_EQ(game::LiveRanking::ShortName("abcdefghijkl"), "abcdefghijkl");
    EXPECT_EQ(game::LiveRanking::ShortName("abcdefghijklm"), "abcdefghijkl.");
    EXPECT_EQ(game::LiveRanking::ShortName("一二三四五六七八九十一二三"), "一二三四五六七八九十一二.");
}

TEST_F(LiveRankingTest, SpectatorFollowsPlayerOrARandomLivingBotOnItsCooldown) {
    engine::SceneObject& rig = Scene().CreateObject("rig");
    auto& camera = rig.AddComponent<engine::FollowCamera2D>();
    Gm().follow2DCamera = &camera;
    Gm().tuning.cameraChangeTargetCooldown = 1.0f;
    // The timer starts at 0, so the cooldown holds nothing back at the start.
    Gm().cameraChangeTargetTimer = 0;
    game::Cat& a = AddBot({-20, 0, 0});
    AddBot({20, 0, 0});
    game::Cat& player = AddPlayer({0, 0, 0});
    game::SpectatorCamera::Step(Gm());
    EXPECT_EQ(camera.target, &player.Object());

    player.Object().SetActive(false);
    int changes = 0;
    engine::SceneObject* last = nullptr;
    for (int frame = 0; frame < 300; ++frame) {
        // Moves the clock on before each step, as the cooldown needs time to pass.
        engine::Time::BeginFrame(kDt);
        game::SpectatorCamera::Step(Gm());
        ASSERT_NE(camera.target, &player.Object());
        // Counts a change when the random target differs from what the camera followed after the
        // previous step. last starts as null, so the first pick counts too; asking for at least
        // one change holds even if the random choice keeps landing on the same bot.
        if (Gm().cameraRandomTarget && &Gm().cameraRandomTarget->Object() != last) ++changes;
        last = camera.target;
    }
    EXPECT_GE(changes, 1);
    Gm().cameraRandomTarget = &a;
    a.vitals.isDead = true;
    // Half a second is left on the cooldown, so a timer of 0 after the step can only come from the
    // dead target cutting the wait short.
    Gm().cameraChangeTargetTimer = 0.5f;
    game::SpectatorCamera::Step(Gm());
    EXPECT_EQ(Gm().cameraChangeTargetTimer, 0);  // a dead target is replaced on the next frame
}
