/*
 * Drives a 300 by 300 button with simulated pointer events and checks the scale that
 * ChangeScaleForButton gives it. The constructor puts an ordinary Button and the component on the
 * same object, so one press reaches both. Each test sends its pointer events, runs a frame and
 * then compares the scale.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/ChangeScaleForButton.h"

using engine::Vec3;

namespace {
class ChangeScaleForButtonTest : public UiFixture {
protected:
    ChangeScaleForButtonTest() {
        auto& rect = Box("button", {}, {300, 300});
        rect.Object().AddComponent<engine::ui::Button>().onClick.AddListener([this] { ++clicks; });
        press = &rect.Object().AddComponent<game::ChangeScaleForButton>();
        press->scaleFactor = 0.8f;
        object = &rect.Object();
    }
    Vec3 Scale() const { return object->LocalScale(); }
    game::ChangeScaleForButton* press = nullptr;
    engine::SceneObject* object = nullptr;
    int clicks = 0;
};

// Compares x and y only; z is left unchecked.
void ExpectScale(Vec3 got, float s) {
    EXPECT_NEAR(got.x, s, 1e-5f);
    EXPECT_NEAR(got.y, s, 1e-5f);
}
}  // namespace

TEST_F(ChangeScaleForButtonTest, ShrinksWhileHeldAndRestoresOnRelease) {
    Down({540, 960});
    Frame();
    ExpectScale(Scale(), 0.8f);
    EXPECT_TRUE(press->clicked);
    Up({540, 960});
    Frame();
    ExpectScale(Scale(), 1);
    EXPECT_FALSE(press->clicked);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ChangeScaleForButtonTest, SlidingOffRestoresAndSlidingBackShrinksAgain) {
    Down({540, 960});
    Frame();
    // 540 units from the press point, well outside the button's half height of 150.
    Move({540, 1500});
    Frame();
    ExpectScale(Scale(), 1);
    // The press still counts as held after sliding off, which is why coming back shrinks the
    // button without a new Down.
    EXPECT_TRUE(press->clicked);
    Move({540, 960});
    Frame();
    ExpectScale(Scale(), 0.8f);
    Up({540, 960});
    Frame();
    ExpectScale(Scale(), 1);
}

TEST_F(ChangeScaleForButtonTest, HoveringWithoutAPressDoesNothing) {
    int mouse = engine::PointerEvent::kMouseId;
    Move({540, 1500}, mouse);
    Move({540, 960}, mouse);
    Frame();
    ExpectScale(Scale(), 1);
    EXPECT_FALSE(press->clicked);
}

TEST_F(ChangeScaleForButtonTest, ReleaseRestoresToOneNotToTheLayoutScale) {
    object->SetLocalScale(1.2f);
    Down({540, 960});
    Frame();
    // The factor applies to the current scale: 1.2 * 0.8 = 0.96.
    ExpectScale(Scale(), 1.2f * 0.8f);
    Up({540, 960});
    Frame();
    ExpectScale(Scale(), 1);
}
