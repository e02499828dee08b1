/*
 * Feeds stick positions and actions into the player's controller and checks heading, speed,
 * restored progress and the on-screen display. Stick writes shared virtual axes that hold until
 * set again, Step lets the controller read them, and the tests then look at its velocity and
 * direction and at the body. Display parts are plain scene objects handed to the controller, which
 * fills them in as the fighter's events arrive.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"
#include "game/skins/SkinController.h"
#include "game/ui/Hud.h"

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
    // No frame has been stepped yet, so these values come from enabling the controller.
    EXPECT_EQ(input->lastDirection, (Vec2{0, -1}));
    EXPECT_EQ(input->velocity, Vec2{});
    EXPECT_EQ(PlayerController::Instance, input);
}

TEST_F(PlayerControllerTest, ReleasingTheStickStopsAtOnceButKeepsTheHeading) {
    Stick(1, 0);
    Step(2);
    EXPECT_GT(input->velocity.x, 0);
    // Angles count anticlockwise from facing up, so a heading of (1, 0) is 270 and not 90.
    EXPECT_FLOAT_EQ(input->angle, 270);
    EXPECT_FLOAT_EQ(player->body->LocalRotation(), 270);
    Stick(0, 0);
    Step();
    EXPECT_EQ(input->velocity, Vec2{});
    // Velocity drops to zero while the heading stays, so a fighter at rest still faces where it
    // last ran.
    EXPECT_EQ(input->lastDirection, (Vec2{1, 0}));
    EXPECT_FLOAT_EQ(player->body->LocalRotation(), 270);
}

TEST_F(PlayerControllerTest, APunchKeepsTheOldHeadingUntilItEnds) {
    Stick(1, 0);
    Step();
    // The punch starts before the stick turns up, so the next frame must go on along x with no y
    // part.
    player->Attack();
    Stick(0, 1);
    Step();
    EXPECT_GT(input->velocity.x, 0);
    EXPECT_FLOAT_EQ(input->velocity.y, 0);
    // Only the heading is locked by a punch; letting go still stops the fighter in the middle of
    // it.
    Stick(0, 0);
    Step();
    EXPECT_EQ(input->velocity, Vec2{});
    // The limit of 120 frames keeps a punch that never ends from hanging the test.
    for (int i = 0; i < 120 && player->punch.isAttacking; ++i) Step();
    Stick(0, 1);
    Step();
    EXPECT_GT(input->velocity.y, 0);
}

TEST_F(PlayerControllerTest, WhileRagingTheStickIsFollowedGraduallyAndReleaseKeepsRunning) {
    Stick(1, 0);
    Step();
    player->skillState.isRaging = true;
    Stick(-1, 0);
    Step();
    EXPECT_GT(input->direction.x, 0.5f);  // still mostly the old way
    // Without rage the same release gives zero velocity, as the earlier release test shows.
    Stick(0, 0);
    Step();
    EXPECT_GT(input->velocity.Length(), 0);  // the blend is normalised back to unit length
}

TEST_F(PlayerControllerTest, SpeedIsTheFightersMovementSpeedOrTheSpinSpeed) {
    Stick(0, 1);
    Step(2);
    EXPECT_NEAR(input->velocity.y, player->motion.movementSpeed, 1e-4f);
    player->skillState.isSpinning = true;
    // The spin speed replaces the movement speed instead of being added to it, so exactly 2 is
    // expected.
    player->motion.spinMovementSpeed = 2;
    Step();
    EXPECT_NEAR(input->velocity.y, 2, 1e-4f);
}

TEST_F(PlayerControllerTest, TheAttackActionPunches) {
    Input::TriggerAction("Attack");
    // The update is called directly, so the action is read at once with no whole frame run in
    // between.
    input->OnUpdate();
    EXPECT_TRUE(player->punch.isAttacking);
}

TEST_F(PlayerControllerTest, RestoringAfterAReviveSetsScoreSizeHealthAndLevel) {
    input->getPreviousLevel(1234, 2.0f, 120, 4);
    EXPECT_EQ(player->progress.score, 1234);
    EXPECT_FLOAT_EQ(player->vitals.bodySize, 2.0f);
    EXPECT_FLOAT_EQ(player->vitals.health, 120);
    EXPECT_EQ(player->progress.currentLevel, 4);
    // The restored size must also reach the body's scale, not just the stored number.
    EXPECT_FLOAT_EQ(player->body->LocalScale().x, 2.0f);
    EXPECT_EQ(PlayerController::LevelLabel(4), "等级 4");
}

// The fighter reaches none of the HUD: the controller follows the fighter's events.
TEST_F(PlayerControllerTest, TheHudFollowsTheFightersEvents) {
    auto part = [this](const char* name, bool text) -> engine::SceneObject& {
        engine::SceneObject& o = Scene().CreateObject(name);
        if (text)
            o.AddComponent<engine::TextMesh>();
        else
            o.AddComponent<engine::ui::Image>();
        return o;
    };
    input->combo = &part("combo", true);
    input->comboText = &part("comboText", true);
    input->levelText = &part("levelText", true);
    input->levelBar = &part("levelBar", false);
    // One object serves as both button and button image, so it carries an Image as well as the
    // Button added below.
    input->ultimateButton = input->ultimateButtonImage = &part("ultimateButton", false);
    input->ultimateButton->AddComponent<engine::ui::Button>();
    input->ultimateCooldownImage = &part("meter", false);
    // One frame with the parts in place comes before the checks.
    Step();

    // Combo: the second punch in a row shows "x2" and is the match's best so far.
    game::Hud::SetShown(input->combo, false);
    // A first hit is no combo yet, so the label stays hidden until the second call.
    player->gainScore(1, true, false, true, 1);
    EXPECT_FALSE(game::Hud::Shown(input->combo));
    player->gainScore(1, true, false, true, 1);
    EXPECT_TRUE(game::Hud::Shown(input->combo));
    EXPECT_EQ(game::Hud::GetText(input->combo), "x2");
    EXPECT_EQ(input->maxComboCount, 2);

    // Level: the bar fills and the label follows each level, "满级" past the last one.
    player->progress.score = 150;
    player->LevelStep();
    EXPECT_EQ(game::Hud::GetText(input->levelText), "等级 2");
    // At a score of 150 the bar shows progress within the level: 50 of 200, which fits a level
    // running from 100 to 300. At 300 the last level is passed and the bar is empty.
    EXPECT_FLOAT_EQ(game::Hud::GetFill(input->levelBar), 50.0f / 200);
    player->progress.score = 300;
    player->LevelStep();
    EXPECT_EQ(game::Hud::GetText(input->levelText), "满级");
    EXPECT_FLOAT_EQ(game::Hud::GetFill(input->levelBar), 0);

    // The arrow's holder grows with the body.
    input->getPreviousLevel(1000, 2.5f, 120, 2);
    EXPECT_FLOAT_EQ(input->arrowParent->LocalScale().x, 2.5f);

    // A health skill's button wakes up as soon as health is missing.
    game::SkinController skin;
    skin.skillType = game::SkillType::HEALTH;
    player->equippedSkin = &skin;
    // The button is switched off by hand first, so finding it on after the step proves that the
    // controller woke it.
    game::Hud::SetInteractable(input->ultimateButton, false);
    player->vitals.health = player->vitals.maxHealth - 10;
    Step();
    EXPECT_TRUE(game::Hud::Interactable(input->ultimateButton));
    EXPECT_EQ(game::Hud::GetColor(input->ultimateCooldownImage), player->catColor);
    // The skin is a local object, so the fighter must let go of it before the test ends and the
    // skin is destroyed.
    player->equippedSkin = nullptr;

    // A knock-out names the killer on the player's screen.
    player->die({3, 0, 0}, "Mochi");
    EXPECT_TRUE(input->deadText->visible);
    // Comparing with KilledByText ties the screen to the fighter's own wording, so a changed
    // phrase needs no change here.
    EXPECT_EQ(input->deadText->text, Cat::KilledByText("Mochi"));
}
