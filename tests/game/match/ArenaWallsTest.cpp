#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/control/Autopilot.h"
#include "game/match/Arena.h"
#include "game/match/RunningMatchFixture.h"

using game::Cat;

// The player cannot be knocked out here, so only the walls decide where it ends up.
class ArenaWallsTest : public RunningMatchFixture {
protected:
    void Frame() {
        player->vitals.health = player->vitals.maxHealth;
        Scene().Tick(kDt);
    }
    // Puts the player `distance` in front of the wall that `stick` points at.
    void PlaceBefore(engine::Vec2 stick, float distance) {
        engine::Vec3 at{stick.x * (gm->tuning.max_x_position - distance), stick.y * (gm->tuning.max_y_position - distance), 0};
        player->Object().SetPosition(at);
        Frame();
    }
};

TEST_F(ArenaWallsTest, ThePlayerHoldingEachDirectionStopsAtTheWall) {
    for (engine::Vec2 stick : {engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}, engine::Vec2{0, -1}}) {
        SCOPED_TRACE(testing::Message() << "stick " << stick.x << "," << stick.y);
        Hold({});
        PlaceBefore(stick, 5);
        Hold(stick);
        float worst = 0;
        for (int i = 0; i < 4 * 60; ++i) {  // 4 s at about 7 units a second would carry it 23 units past the bound
            Frame();
            worst = std::max(worst, Outside(*player));
        }
        EXPECT_LE(worst, game::Arena::kWallInset);
        // It reached the wall rather than stopping short of it.
        engine::Vec3 p = player->Position();
        EXPECT_GT(std::fabs(stick.x * p.x + stick.y * p.y), gm->tuning.max_x_position - 0.5f);
    }
}

TEST_F(ArenaWallsTest, ADashStraightAtAWallEndsInsideTheArena) {
    game::SkinController* dash = SkinWith(game::SkillType::DASH);
    ASSERT_NE(dash, nullptr);
    player->equippedSkin = dash;
    PlaceBefore({1, 0}, 3);
    Hold({1, 0});
    for (int i = 0; i < 5; ++i) Frame();  // face the wall
    player->skillState.canUseUltimate = true;
    player->Ultimate();
    ASSERT_TRUE(player->skillState.isInDashUltimate);
    float worst = 0;
    for (int i = 0; i < 2 * 60; ++i) {
        Frame();
        worst = std::max(worst, Outside(*player));
    }
    EXPECT_FALSE(player->skillState.isInDashUltimate);
    // The dash stops on its first travel frame outside the rectangle; the wall then pushes it back.
    EXPECT_LE(worst, 1.0f);
    EXPECT_LE(Outside(*player), game::Arena::kWallInset);
}

TEST_F(ArenaWallsTest, EveryFighterStaysInsideWhileTheAutopilotPlays) {
    auto& pilot = player->Object().AddComponent<game::Autopilot>();
    pilot.attackButton = gm->attackButton;
    pilot.ultimateButton = gm->ultimateButton;
    pilot.joystickZone = gm->inGameScene->FindDescendant("JoystickZone");
    ASSERT_NE(pilot.joystickZone, nullptr);
    float worst = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        Scene().Tick(kDt);
        for (Cat* cat : gm->cats)
            if (cat->Object().ActiveInHierarchy() && !cat->vitals.isDead && !cat->skillState.isInDashUltimate)
                worst = std::max(worst, Outside(*cat));
    }
    EXPECT_LE(worst, game::Arena::kWallInset);
}
