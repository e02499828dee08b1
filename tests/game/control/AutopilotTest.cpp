/*
 * Drives a fighter by the autopilot through real screen controls and checks the effect on the
 * input axes and on the fighter. SetUp builds a joystick zone and an attack button and hands both
 * to the pilot; the tests then place a goal, step frames and read the result. The rival is
 * assigned directly, so no scan has to find it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/ai/Brain.h"
#include "game/control/Autopilot.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"
#include "game/match/screens/ScreenKit.h"

using game::Autopilot;
using game::Cat;
using engine::Vec2;

// The autopilot plays through the on-screen joystick and attack button, like a thumb would.
class AutopilotTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        Scene().AddSystem<engine::InputSystem>();
        Scene().AddSystem<engine::ui::EventSystem>(Scene());
        auto& canvas = engine::ui::Canvas::Create(Scene(), "Canvas");
        auto& zone = game::ScreenKit::Panel(canvas.Object(), "JoystickZone", {270, 640}, {540, 1280},
                                            engine::Color::Clear(), 0);
        // The zone is drawn in a clear colour, so it is marked explicitly as a target for pointer
        // hits.
        zone.raycastTarget = true;
        zone.Object().AddComponent<engine::Joystick>();
        auto& attack = game::ScreenKit::Button(canvas.Object(), "attackButton", "", {890, 300}, {260, 260},
                                               engine::Color::White(), 40, {});
        attack.action = "Attack";
        player = &AddPlayer({0, 0, 0});
        pilot = &player->Object().AddComponent<Autopilot>();
        pilot->joystickZone = &zone.Object();
        pilot->attackButton = &attack.Object();
    }
    Cat* player = nullptr;
    Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, ItSteersThroughTheJoystickTowardsAPiece) {
    player->nearestPiece = {10, 0, 0};
    Step(6);
    EXPECT_GT(engine::Input::GetAxisRaw("Horizontal"), 0.9f);
    EXPECT_NEAR(engine::Input::GetAxisRaw("Vertical"), 0, 0.1f);
    // Movement shows that the axis values went on to the controller, not just to the input.
    EXPECT_GT(player->pController->velocity.x, 0);
}

TEST_F(AutopilotTest, ItTapsTheAttackButtonWhenARivalIsInReach) {
    Cat& rival = AddBot({1.6f, 0, 0}, "Rival");
    // With its brain off the rival does not decide to walk out of reach.
    rival.brain->SetEnabled(false);
    player->nearestCat = &rival;
    bool punched = false;
    // Checked after each frame, since a punch that starts and ends within the 20 frames would be
    // missed by a single look at the end.
    for (int i = 0; i < 20 && !punched; ++i) {
        Step();
        punched = player->punch.isAttacking;
    }
    EXPECT_TRUE(punched);
}

TEST_F(AutopilotTest, ItLetsGoOfTheStickWhenTheFighterIsDown) {
    player->nearestPiece = {10, 0, 0};
    // The pilot gets frames to take hold of the stick first, so the zero below means a release.
    Step(4);
    player->vitals.isDead = true;
    Step(3);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0);
}
