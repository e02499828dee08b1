/*
 * Plays screens in and out and checks both what the game is told and what is still visible.
 * Showing activates an object at once and animates it to rest; hiding reports it as not shown and
 * stops its raycasts at once, while the object stays active until the animation ends. The tests
 * step frames of 1/60 second, so a wait of 30 frames is half a second.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenTransition.h"
#include "UiFixture.h"

using engine::ui::ScreenTransition;

class ScreenTransitionTest : public UiFixture {
protected:
    // The screen is made inactive before the transition is attached, so Show() is what first
    // brings it up.
    engine::SceneObject& Screen(ScreenTransition::Kind kind) {
        engine::ui::RectTransform& rect = Box("Screen", {0, 0}, {1080, 1920});
        rect.Object().SetActive(false);
        ScreenTransition::Attach(rect.Object(), kind);
        return rect.Object();
    }
    static engine::Vec2 Position(const engine::SceneObject& o) {
        return o.GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }
};

TEST_F(ScreenTransitionTest, EveryKindPlaysInAndOutAndEndsWhereItStarted) {
    for (auto kind : {ScreenTransition::Kind::Fade, ScreenTransition::Kind::Pop, ScreenTransition::Kind::SlideUp,
                      ScreenTransition::Kind::SlideLeft}) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::SceneObject& screen = Screen(kind);
        // Taken before the first Show(), as the animation may move the screen and has to bring it
        // back here.
        const engine::Vec2 home = Position(screen);
        ScreenTransition::Show(&screen);
        EXPECT_TRUE(screen.ActiveSelf());
        EXPECT_TRUE(ScreenTransition::Shown(&screen));
        Frame(2);
        // Kinds animate different things, so a change in alpha, scale or position counts as
        // motion.
        const bool moving = engine::ui::CanvasGroup::AlphaOf(screen) < 1 || screen.LocalScale().x < 1 || Position(screen) != home;
        EXPECT_TRUE(moving) << "no hard cut";
        Frame(30);
        EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::AlphaOf(screen), 1);
        EXPECT_FLOAT_EQ(screen.LocalScale().x, 1);
        EXPECT_EQ(Position(screen), home);

        ScreenTransition::Hide(&screen);
        EXPECT_FALSE(ScreenTransition::Shown(&screen)) << "hidden for the game at once";
        EXPECT_TRUE(screen.ActiveSelf()) << "still playing its way out";
        EXPECT_FALSE(engine::ui::CanvasGroup::BlocksRaycasts(screen));
        Frame(30);
        EXPECT_FALSE(screen.ActiveSelf());
        EXPECT_EQ(Position(screen), home);
        // Removes this kind's screen, and runs a frame, before the next one is built.
        scene.Destroy(screen);
        Frame();
    }
}

TEST_F(ScreenTransitionTest, AShowDuringTheWayOutKeepsTheScreen) {
    engine::SceneObject& screen = Screen(ScreenTransition::Kind::Pop);
    ScreenTransition::Show(&screen);
    Frame(30);
    ScreenTransition::Hide(&screen);
    Frame(3);
    ScreenTransition::Show(&screen);
    // Long enough for the interrupted way out to have finished, had it still been running, and
    // switched the screen off.
    Frame(40);
    EXPECT_TRUE(screen.ActiveSelf());
    EXPECT_TRUE(ScreenTransition::Shown(&screen));
    EXPECT_TRUE(engine::ui::CanvasGroup::BlocksRaycasts(screen));
}

TEST_F(ScreenTransitionTest, AButtonOfAScreenOnItsWayOutTakesNoClick) {
    engine::SceneObject& screen = Screen(ScreenTransition::Kind::Fade);
    ScreenTransition::Show(&screen);
    Frame(30);
    engine::ui::RectTransform& box = Box("Button", {0, 0}, {400, 200}, &screen);  // centred on the screen
    int clicks = 0;
    box.Object().AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });
    // This first tap proves that the button can be reached, so the unchanged count after Hide() is
    // down to the transition.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    ScreenTransition::Hide(&screen);
    // No frame runs between Hide() and the press, so blocking has to start with the call itself.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenTransitionTest, ObjectsWithoutATransitionAreSimplyShownAndHidden) {
    engine::SceneObject& plain = Box("Plain", {540, 960}, {100, 100}).Object();
    // With no transition attached there is nothing to play, so the object changes state inside the
    // call, without a frame.
    ScreenTransition::Hide(&plain);
    EXPECT_FALSE(plain.ActiveSelf());
    ScreenTransition::Show(&plain);
    EXPECT_TRUE(plain.ActiveSelf());
    EXPECT_TRUE(ScreenTransition::Shown(&plain));
    // Null is accepted: showing it does nothing and it never counts as shown.
    ScreenTransition::Show(nullptr);
    EXPECT_FALSE(ScreenTransition::Shown(nullptr));
}
