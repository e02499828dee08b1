#include <gtest/gtest.h>

#include <string>

#include "../fighter/FighterFixture.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/ui/Text.h"
#include "game/ui/Hud.h"
#include "game/match/LiveRanking.h"
#include "game/match/SpectatorCamera.h"

namespace {

class LiveRankingTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        board_ = &Scene().CreateObject("leaderBoard");
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& row = Scene().CreateObject("Row", board_);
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
    void Rank() { ranking_.printScores(Gm()); }

    engine::SceneObject* board_ = nullptr;
    game::LiveRanking ranking_;
};

}  // namespace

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

TEST_F(LiveRankingTest, APlayerTiedWithABotRanksBelowItAndTopThreeShowsTheFourthFighterInGrey) {
    game::Cat& a = AddBot({-20, 0, 0}, "Ada");
    game::Cat& b = AddBot({20, 0, 0}, "Bo");
    game::Cat& c = AddBot({20, 20, 0}, "Cy");
    game::Cat& player = AddPlayer({0, -20, 0});
    a.catId = 1, b.catId = 2, c.catId = 3;
    a.score = 500, b.score = 100, c.score = 50;
    player.score = Gm().playerScore = 500;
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
    player.score = Gm().playerScore = 501;
    Rank();
    EXPECT_EQ(Gm().playerRank, 1);
    EXPECT_TRUE(player.firstRankCursor->ActiveSelf());
    EXPECT_FALSE(a.firstRankCursor->ActiveSelf());
}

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
        engine::Time::BeginFrame(kDt);
        game::SpectatorCamera::Step(Gm());
        ASSERT_NE(camera.target, &player.Object());
        if (Gm().cameraRandomTarget && &Gm().cameraRandomTarget->Object() != last) ++changes;
        last = camera.target;
    }
    EXPECT_GE(changes, 1);
    Gm().cameraRandomTarget = &a;
    a.isDead = true;
    Gm().cameraChangeTargetTimer = 0.5f;
    game::SpectatorCamera::Step(Gm());
    EXPECT_EQ(Gm().cameraChangeTargetTimer, 0);  // a dead target is replaced on the next frame
}
