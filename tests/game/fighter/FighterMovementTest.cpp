#include <gtest/gtest.h>

#include <functional>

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

// The brain's steering reaches the body in the frame it is written, also once the movement has let the
// brain hand it over directly: through the movement switched off and on, the brain switched off and on,
// and the fighter put away and back; while either is off the body keeps what it was given.
TEST_F(FighterMovementTest, TheBrainsSteeringReachesTheBodyInItsFrameThroughEverySwitch) {
    Cat& bot = AddBot({0, 0, 0});
    const engine::Vec2 kept{7, -2};
    struct Row {
        const char* change;
        std::function<void()> apply;
        bool brainMoves;  // the body moves as the brain steers after the frame; otherwise it keeps `kept`
    };
    const Row rows[] = {
        {"first frames", [] {}, true},
        {"movement off", [&] { bot.movement->SetEnabled(false); }, false},
        {"movement on", [&] { bot.movement->SetEnabled(true); }, true},
        {"brain off", [&] { bot.brain->SetEnabled(false); }, false},
        {"brain on", [&] { bot.brain->SetEnabled(true); }, true},
        {"movement off and on between frames",
         [&] {
             bot.movement->SetEnabled(false);
             bot.movement->SetEnabled(true);
         },
         true},
        {"fighter put away and back",
         [&] {
             bot.Object().SetActive(false);
             bot.Object().SetActive(true);
         },
         true},
    };
    for (const Row& row : rows) {
        row.apply();
        for (int frame = 0; frame < 3; ++frame) {
            bot.rgbd->SetVelocity(kept);
            Step();
            if (row.brainMoves) {
                EXPECT_NE(bot.brain->velocity, kept) << row.change;
                EXPECT_EQ(bot.rgbd->Velocity(), bot.brain->velocity) << row.change << ", frame " << frame;
                EXPECT_FALSE(bot.steering.fresh) << row.change;
            } else {
                EXPECT_EQ(bot.rgbd->Velocity(), kept) << row.change << ", frame " << frame;
            }
        }
    }
    // Steering written while the movement was off reaches the body at the movement's next update, also
    // when the brain has stopped steering meanwhile.
    bot.movement->SetEnabled(false);
    Step();
    bot.brain->SetEnabled(false);
    bot.rgbd->SetVelocity(kept);
    bot.movement->SetEnabled(true);
    Step();
    EXPECT_NE(bot.steering.velocity, kept);
    EXPECT_EQ(bot.rgbd->Velocity(), bot.steering.velocity);
}
