/*
 * Drives a Joystick with simulated touches and checks its axes, base position and held state. A
 * test queues touches with Down, Move and Up from the fixture, and Frame then lets the stick take
 * them in. A held stick also feeds the axes of engine::Input, which must fall back to zero when it
 * is released or hidden.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"

using engine::Joystick;
using engine::Vec2;

namespace {
// The joystick zone is the left half of the screen; the base ring is 300 px (radius 150).
class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        // The zone is created inactive and switched on last, so its components start with the
        // anchors and image already set.
        engine::SceneObject& zone = scene.CreateObject("JoystickZone", &canvas->Object(), false);
        auto& rect = zone.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors({0, 0}, {0.5f, 1});
        rect.SetSizeDelta({0, 0});
        auto& image = zone.AddComponent<engine::ui::Image>();
        // Alpha 0 makes the zone invisible, yet it still takes touches.
        image.color = {1, 1, 1, 0};
        joystick = &zone.AddComponent<Joystick>();
        zone.SetActive(true);
    }
    Joystick* joystick = nullptr;
};

void ExpectAxes(const Joystick& j, float h, float v) {
    EXPECT_NEAR(j.Horizontal(), h, 1e-4f);
    EXPECT_NEAR(j.Vertical(), v, 1e-4f);
}
}  // namespace

TEST_F(JoystickTest, TheBaseAppearsWhereTheThumbLands) {
    Down({300, 500});
    Frame();
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->BasePosition(), (Vec2{300, 500}));
    ExpectAxes(*joystick, 0, 0);
}

TEST_F(JoystickTest, DraggingGivesAxesAsAFractionOfTheBaseRadius) {
    struct Case {
        Vec2 offset;
        float h, v;
    };
    // An axis is the offset divided by the radius of 150: 75 gives 0.5, and (-30, -60) gives -0.2
    // and -0.4.
    const Case cases[] = {
        {{75, 0}, 0.5f, 0},       {{0, 150}, 0, 1},          {{-30, -60}, -0.2f, -0.4f},
        {{5, 0}, 5.0f / 150, 0},  // small moves count at once: no drag threshold for the stick
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        Down({300, 500});
        Frame();
        Move(Vec2{300, 500} + c.offset);
        Frame();
        ExpectAxes(*joystick, c.h, c.v);
        // Lets go so that the next case can place the base anew.
        Up(Vec2{300, 500} + c.offset);
        Frame();
    }
}

TEST_F(JoystickTest, AxesAreClampedToTheUnitCircle) {
    Down({300, 500});
    Frame();
    // The offset is about 849 long and is scaled to length 1, which leaves about 0.707 per axis.
    // Clamping each axis alone would give 1 and 1.
    Move({300 + 600, 500 + 600});
    Frame();
    Vec2 d = joystick->Direction();
    EXPECT_NEAR(d.Length(), 1, 1e-4f);
    EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-4f);
    // The knob stops at the rim.
    EXPECT_NEAR(joystick->handle->AnchoredPosition().Length(), 150, 1e-2f);
}

TEST_F(JoystickTest, ReleasingZeroesTheAxesAndReturnsTheBase) {
    Down({300, 500});
    Frame();
    Move({400, 500});
    Frame();
    Up({400, 500});
    Frame();
    EXPECT_FALSE(joystick->IsHeld());
    ExpectAxes(*joystick, 0, 0);
    EXPECT_EQ(joystick->BasePosition(), joystick->restPosition);
    EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0);
}

TEST_F(JoystickTest, AHeldStickFeedsInputAndTheKeyboardSteersWhenIdle) {
    // The key stays down for the whole test. It steers while no thumb is on the stick; once held,
    // the stick decides and the horizontal axis reads 0.
    engine::Input::QueueKey(engine::Key::A, true);
    Frame();
    ExpectAxes(*joystick, -1, 0);
    Down({300, 500});
    Frame();
    Move({300, 575});
    Frame();
    ExpectAxes(*joystick, 0, 0.5f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Vertical"), 0.5f);
}

TEST_F(JoystickTest, DeadZoneReadsZero) {
    joystick->deadZone = 0.2f;
    Down({300, 500});
    Frame();
    // 20 of 150 is about 0.13, below the dead zone of 0.2. The later 60 of 150 reads as the full
    // 0.4, not rescaled from the edge of the zone.
    Move({320, 500});
    Frame();
    ExpectAxes(*joystick, 0, 0);
    Move({360, 500});
    Frame();
    ExpectAxes(*joystick, 0.4f, 0);
}

TEST_F(JoystickTest, ASecondFingerDoesNotStealTheStickAndCanPressAButton) {
    int attacks = 0;
    // The box is placed from the middle of the 1080 by 1920 screen: 540 + 300 and 960 - 700 give
    // (840, 260), where the tap below lands.
    auto& button = Box("attack", {300, -700}, {260, 260});
    button.Object().AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++attacks; });
    Down({300, 500}, 0);
    Frame();
    Move({375, 500}, 0);
    // Finger 0 still holds the stick, so neither this touch nor its release may move the base or
    // let go.
    Down({200, 400}, 1);  // another finger in the zone
    Frame();
    EXPECT_EQ(joystick->BasePosition(), (Vec2{300, 500}));
    Up({200, 400}, 1);
    Frame();
    EXPECT_TRUE(joystick->IsHeld());
    Tap({840, 260}, 2);
    EXPECT_EQ(attacks, 1);
    ExpectAxes(*joystick, 0.5f, 0);
}

TEST_F(JoystickTest, ASettableBaseAndResetOfInput) {
    joystick->SetBasePosition({200, 200});
    EXPECT_EQ(joystick->BasePosition(), (Vec2{200, 200}));
    // With floating off the base stays at (200, 200), so a thumb landing 50 px beside it steers at
    // once.
    joystick->floating = false;
    Down({250, 200});
    Frame();
    ExpectAxes(*joystick, 50.0f / 150, 0);
    // The finger is still down here; the reset must let go without waiting for an Up.
    joystick->ResetInput();
    ExpectAxes(*joystick, 0, 0);
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, HidingTheStickLetsGo) {
    Down({300, 500});
    Frame();
    Move({400, 500});
    Frame();
    // No Frame follows: hiding the zone must release the stick and clear Input's axis at once.
    joystick->Object().SetActive(false);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0);
}
