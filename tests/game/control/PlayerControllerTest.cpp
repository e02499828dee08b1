#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"

using game::Cat;
using game::PlayerController;
using engine::Input;
using engine::Vec2;

class PlayerControllerTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        Scene().AddSystem<engine::InputSystem>();
        player = &AddPlayer({0, 0, 0});
        input = player->pController;
    }
    void Stick(float x, float y) {
        Input::SetVirtualAxis("Horizontal", x);
        Input::SetVirtualAxis("Vertical", y);
    }
    Cat* player = nullptr;
    PlayerController* input = nullptr;
};

TEST_F(PlayerControllerTest, EnablingFacesDownAndStandsStill) {
    EXPECT_EQ(input->lastDirection, (Vec2{0, -1}));
    EXPECT_EQ(input->velocity, Vec2{});
    EXPECT_EQ(PlayerController::Instance, input);
}

TEST_F(PlayerControllerTest, ReleasingTheStickStopsAtOnceButKeepsTheHeading) {
    Stick(1, 0);
    Step(2);
    EXPECT_GT(input->velocity.x, 0);
    EXPECT_FLOAT_EQ(input->angle, 270);
    EXPECT_FLOAT_EQ(player->body->LocalRotation(), 270);
    Stick(0, 0);
    Step();
    EXPECT_EQ(input->velocity, Vec2{});
    EXPECT_EQ(input->lastDirection, (Vec2{1, 0}));
    EXPECT_FLOAT_EQ(player->body->LocalRotation(), 270);
}

TEST_F(PlayerControllerTest, APunchKeepsTheOldHeadingUntilItEnds) {
    Stick(1, 0);
    Step();
    player->Attack();
    Stick(0, 1);
    Step();
    EXPECT_GT(input->velocity.x, 0);
    EXPECT_FLOAT_EQ(input->velocity.y, 0);
    Stick(0, 0);
    Step();
    EXPECT_EQ(input->velocity, Vec2{});
    for (int i = 0; i < 120 && player->isAttacking; ++i) Step();
    Stick(0, 1);
    Step();
    EXPECT_GT(input->velocity.y, 0);
}

TEST_F(PlayerControllerTest, WhileRagingTheStickIsFollowedGraduallyAndReleaseKeepsRunning) {
    Stick(1, 0);
    Step();
    player->isRaging = true;
    Stick(-1, 0);
    Step();
    EXPECT_GT(input->direction.x, 0.5f);  // still mostly the old way
    Stick(0, 0);
    Step();
    EXPECT_GT(input->velocity.Length(), 0);  // the blend is normalised back to unit length
}

TEST_F(PlayerControllerTest, SpeedIsTheFightersMovementSpeedOrTheSpinSpeed) {
    Stick(0, 1);
    Step(2);
    EXPECT_NEAR(input->velocity.y, player->movementSpeed, 1e-4f);
    player->isSpinning = true;
    player->spinMovementSpeed = 2;
    Step();
    EXPECT_NEAR(input->velocity.y, 2, 1e-4f);
}

TEST_F(PlayerControllerTest, TheAttackActionPunches) {
    Input::TriggerAction("Attack");
    input->OnUpdate();
    EXPECT_TRUE(player->isAttacking);
}

TEST_F(PlayerControllerTest, RestoringAfterAReviveSetsScoreSizeHealthAndLevel) {
    input->getPreviousLevel(1234, 2.0f, 120, 4);
    EXPECT_EQ(player->score, 1234);
    EXPECT_FLOAT_EQ(player->bodySize, 2.0f);
    EXPECT_FLOAT_EQ(player->health, 120);
    EXPECT_EQ(player->currentLevel, 4);
    EXPECT_FLOAT_EQ(player->body->LocalScale().x, 2.0f);
    EXPECT_EQ(PlayerController::LevelLabel(4), "等级 4");
}
