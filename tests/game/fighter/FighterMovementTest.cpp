#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody2D.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"
#include "game/fighter/FighterMovement.h"

using game::Cat;

class FighterMovementTest : public FighterFixture {};

TEST_F(FighterMovementTest, TheControllersSteerAndOnlyTheMovementMovesTheBody) {
    Cat& bot = AddBot({0, 0, 0});
    Cat& player = AddPlayer({20, 0, 0});
    engine::Input::SetVirtualAxis("Horizontal", 1);
    Step(2);
    EXPECT_NE(bot.brain->velocity, engine::Vec2{});
    EXPECT_EQ(bot.rgbd->Velocity(), bot.brain->velocity);
    EXPECT_EQ(bot.steering.velocity, bot.brain->velocity);
    EXPECT_EQ(player.rgbd->Velocity(), player.pController->velocity);
    EXPECT_GT(player.rgbd->Velocity().x, 0);

    // Without the movement component the controllers' steering reaches no body.
    for (Cat* cat : {&bot, &player}) {
        cat->movement->SetEnabled(false);
        cat->rgbd->SetVelocity({});
    }
    Step(3);
    EXPECT_NE(bot.steering.velocity, engine::Vec2{});
    EXPECT_EQ(bot.rgbd->Velocity(), engine::Vec2{});
    EXPECT_EQ(player.rgbd->Velocity(), engine::Vec2{});
    engine::Input::SetVirtualAxis("Horizontal", 0);
}

TEST_F(FighterMovementTest, AKnockOutStopsTheBodyAndDropsPendingSteering) {
    Cat& bot = AddBot({0, 0, 0});
    Step(2);
    ASSERT_NE(bot.rgbd->Velocity(), engine::Vec2{});
    bot.vitals.health = 1;
    bot.TakeDamage(nullptr, "", 1, 1);
    EXPECT_TRUE(bot.vitals.isDead);
    EXPECT_EQ(bot.rgbd->Velocity(), engine::Vec2{});
    EXPECT_FALSE(bot.steering.fresh);
}
