/*
 * Drives the UI with queued pointer and key events and checks which object receives them and
 * whether a click results. A test builds boxes and buttons through the fixture, queues events, and
 * runs frames, since events take effect only when a frame is run. Button listeners append names to
 * a shared click list, while recorder components write enter, down, drag and up messages to a log
 * whose exact order is compared. Boxes built later lie over earlier ones at the same place, so the
 * order of construction decides what is hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/PointerRecorder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::Button;
using engine::ui::RectTransform;
using Log = std::vector<std::string>;

namespace {
class EventSystemTest : public UiFixture {
protected:
    // The listener copies the name, because the parameter is gone by the time a click arrives. It
    // also holds the fixture pointer, so the button must not be clicked after the fixture has
    // ended.
    Button& MakeButton(const std::string& name, Vec2 position, Vec2 size = {200, 100}) {
        RectTransform& r = Box(name, position, size);
        auto& b = r.Object().AddComponent<Button>();
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The screen is 1080 x 1920, so an offset from here matches the position given to a box: a
    // button placed at {-300, 0} is pressed at Centre({-300, 0}).
    static Vec2 Centre(Vec2 offset = {}) { return Vec2{540, 960} + offset; }
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(EventSystemTest, TapOnAButtonClicksItOnce) {
    MakeButton("play", {});
    Tap(Centre());
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

TEST_F(EventSystemTest, DownAndUpInTheSameFrameStillClick) {
    MakeButton("play", {});
    // Both events wait in the queue for a single frame, so the press must be remembered within
    // that frame for the release to complete a click.
    Down(Centre());
    Up(Centre());
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ReleasingOutsideTheButtonDoesNotClick) {
    MakeButton("play", {});
    Down(Centre());
    Frame();
    // The button is 100 high and reaches only 50 from its centre, so a release 400 away is well
    // outside it.
    Up(Centre({0, 400}));
    Frame();
    EXPECT_TRUE(clicks.empty());
}

struct ThresholdCase {
    float move;
    bool clicks;
};

TEST_F(EventSystemTest, MovingBelowTheDragThresholdStillClicksBeyondItDoesNot) {
    // The button reaches 300 to each side and the longest move is 40, so every release is still
    // over it and only the distance moved decides the outcome.
    MakeButton("big", {}, {600, 600});
    // The default limit is reached at exactly 10: a move of 9.5 still clicks, while 10 already
    // counts as a drag.
    const ThresholdCase cases[] = {{0, true}, {5, true}, {9.5f, true}, {10, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        // All cases share one button and one list, so a click left from the previous case would
        // hide a missing one.
        clicks.clear();
        Down(Centre());
        Frame();
        Move(Centre({c.move, 0}));
        Frame();
        Up(Centre({c.move, 0}));
        Frame();
        EXPECT_EQ(!clicks.empty(), c.clicks);
    }
}

TEST_F(EventSystemTest, TheDragThresholdCanBeChanged) {
    MakeButton("big", {}, {600, 600});
    // A move of 30 would cancel the click at the default threshold of 10, but lies under 50.
    events->pixelDragThreshold = 50;
    Down(Centre());
    Move(Centre({30, 0}));
    Up(Centre({30, 0}));
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, DragBeyondTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
    Log log;
    RectTransform& list = Box("list", {}, {800, 800});
    list.Object().AddComponent<DragRecorder>(log);
    Button& item = MakeButton("item", {}, {200, 100});
    // The item sits inside the list, so the list counts as entered along with it, and a drag that
    // the item does not handle can pass up to the list.
    item.Object().SetParent(&list.Object(), false);
    item.Object().AddComponent<PointerRecorder>(log);
    Down(Centre());
    Frame();
    Move(Centre({0, 5}));
    Frame();
    // The first move of 5 is under the threshold and logs nothing. At 60 the pointer is past the
    // threshold and has left the item, which reaches 50 from its centre, but is still within the
    // list, which reaches 400.
    Move(Centre({0, 60}));
    Frame();
    Up(Centre({0, 60}));
    Frame();
    EXPECT_TRUE(clicks.empty());
    // The order matters here: item:up comes ahead of list:drag and list:end-drag, so the press on
    // the item is let go before the drag carries on. That is why no click follows.
    Log expected{"item:enter", "list:enter", "item:down",     "item:exit",
                 "list:begin-drag", "item:up", "list:drag", "list:end-drag", "list:exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventSystemTest, HiddenObjectsTakeNoInputAndWhatIsBelowGetsIt) {
    Button& below = MakeButton("below", {});
    // The cover has the same place and size as the first button and is built later, so it wins
    // whenever it is active.
    Button& cover = MakeButton("cover", {});
    cover.Object().SetActive(false);
    Tap(Centre());
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
    cover.Object().SetActive(true);
    clicks.clear();
    Tap(Centre());
    EXPECT_EQ(clicks, (std::vector<std::string>{"cover"}));
    (void)below;
}

TEST_F(EventSystemTest, AHiddenScreenHidesItsButtons) {
    RectTransform& screen = Box("screen", {}, {1080, 1920}, nullptr, false);
    Button& b = MakeButton("inner", {});
    b.Object().SetParent(&screen.Object(), false);
    screen.Object().SetActive(false);
    Tap(Centre());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TheTopMostGraphicWinsEvenWithoutAHandler) {
    MakeButton("button", {});
    // The overlay is a sibling of the button, not its child, so the tap finds no button on the way
    // up from it and is lost instead of falling through.
    Box("overlay", {}, {400, 400});  // a plain image drawn over the button
    Tap(Centre());
    EXPECT_TRUE(clicks.empty());
}

// Each step changes the stack of images under the centre after hits were already tested, and the next
// hit must see the change.
TEST_F(EventSystemTest, TheTopMostGraphicFollowsEveryChangeToWhatIsShown) {
    // Asks for the hit directly instead of sending a pointer event, so the answer does not depend
    // on presses, hover or handlers.
    auto top = [this] {
        engine::SceneObject* hit = events->RaycastDesign(Design(Centre()));
        return hit ? hit->Name() : std::string("none");
    };
    RectTransform& low = Box("low", {}, {400, 400});
    RectTransform& high = Box("high", {}, {400, 400});
    // Stays null until the step that adds a later sibling, so the step that destroys it must come
    // afterwards.
    engine::SceneObject* added = nullptr;
    // The steps are cumulative. The child put under the lower box changes nothing at first,
    // because "added" and then "high" still cover it. It surfaces only when the image of "high" is
    // removed, and it wins over "low" because a child is drawn over its parent.
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* expected;
    } steps[] = {
        {"as built", [] {}, "high"},
        {"the top one hidden", [&] { high.Object().SetActive(false); }, "low"},
        {"shown again", [&] { high.Object().SetActive(true); }, "high"},
        {"its image switched off", [&] { high.Object().GetComponent<engine::ui::Image>()->SetEnabled(false); }, "low"},
        {"switched on", [&] { high.Object().GetComponent<engine::ui::Image>()->SetEnabled(true); }, "high"},
        {"a later sibling added", [&] { added = &Box("added", {}, {400, 400}).Object(); }, "added"},
        {"a child added under the lower one", [&] { Box("child", {}, {100, 100}, &low.Object()); }, "added"},
        {"the added one destroyed", [&] { scene.Destroy(*added); }, "high"},
        {"its image removed", [&] { scene.Destroy(*high.Object().GetComponent<engine::ui::Image>()); }, "child"},
        {"the lower one hidden with its child", [&] { low.Object().SetActive(false); }, "none"},
    };
    for (const auto& step : steps) {
        step.apply();
        // The steps that destroy something do not flush it themselves; the frame lets the removal
        // take effect before the hit is tested.
        Frame();
        EXPECT_EQ(top(), step.expected) << step.change;
    }
}

TEST_F(EventSystemTest, NonRaycastTargetsAndNonBlockingGroupsLetPointersThrough) {
    MakeButton("button", {});
    RectTransform& label = Box("label", {}, {400, 400});
    // Both covers are larger than the button and lie over it. Each gives way by a different rule,
    // the label through its own image and the glass through its group, so the click arrives only
    // if both rules work.
    label.Object().GetComponent<engine::ui::Image>()->raycastTarget = false;
    RectTransform& glass = Box("glass", {}, {400, 400});
    glass.Object().AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
    Tap(Centre());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, AHigherCanvasTakesThePointerFirst) {
    MakeButton("low", {});
    // The popup's order of 10 is above the fixture canvas's 0, so its button is hit first although
    // both buttons share the same place.
    auto& top = engine::ui::Canvas::Create(scene, "Popup", 10);
    RectTransform& r = Box("high", {}, {200, 100}, &top.Object());
    r.Object().AddComponent<Button>().onClick.AddListener([this] { clicks.push_back("high"); });
    Tap(Centre());
    EXPECT_EQ(clicks, (std::vector<std::string>{"high"}));
}

TEST_F(EventSystemTest, ClickBubblesUpToTheButtonFromItsLabel) {
    Button& b = MakeButton("button", {});
    // The label's image is what the tap hits, but it has no click handler, so the click goes to
    // its parent, the button.
    Box("label", {}, {100, 50}, &b.Object());
    Tap(Centre());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, NotInteractableOrDisabledButtonsDoNotClick) {
    Button& b = MakeButton("button", {});
    b.interactable = false;
    Tap(Centre());
    // Each obstacle is lifted before the next is set, so a tap is refused by one cause at a time:
    // the button's own flag, then the disabled component, then a group on the same object.
    b.interactable = true;
    b.SetEnabled(false);
    Tap(Centre());
    EXPECT_TRUE(clicks.empty());
    b.SetEnabled(true);
    b.Object().AddComponent<engine::ui::CanvasGroup>().interactable = false;
    Tap(Centre());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsIndependently) {
    MakeButton("left", {-300, 0});
    MakeButton("right", {300, 0});
    // The last argument is the pointer id. Each finger keeps its own pressed button, so the clicks
    // come in the order of release, right before left, not in the order of pressing.
    Down(Centre({-300, 0}), 0);
    Frame();
    Down(Centre({300, 0}), 1);
    Frame();
    Up(Centre({300, 0}), 1);
    Frame();
    Up(Centre({-300, 0}), 0);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

TEST_F(EventSystemTest, AFingerSlidingOffAndBackOnExitsAndEntersAgain) {
    Log log;
    Button& b = MakeButton("b", {});
    b.Object().AddComponent<PointerRecorder>(log);
    Down(Centre());
    Frame();
    Move(Centre({0, 300}));
    Frame();
    // Coming back onto the button logs a second enter and puts the release over it, but does not
    // undo the earlier move of 300, so the press stays disqualified as a click.
    Move(Centre());
    Frame();
    Up(Centre());
    Frame();
    EXPECT_EQ(log, (Log{"b:enter", "b:down", "b:exit", "b:enter", "b:up", "b:exit"}));
    EXPECT_TRUE(clicks.empty());  // moved far beyond the threshold in between
}

TEST_F(EventSystemTest, TheMouseHoversWithoutPressing) {
    Log log;
    Button& b = MakeButton("b", {});
    b.Object().AddComponent<PointerRecorder>(log);
    int mouse = engine::PointerEvent::kMouseId;
    // Both moves are handled in the same frame: the first is outside the button and logs nothing,
    // the second enters it. No down is queued, so the log must hold only enter and exit.
    Move(Centre({0, 300}), mouse);
    Move(Centre(), mouse);
    Frame();
    Move(Centre({0, 300}), mouse);
    Frame();
    EXPECT_EQ(log, (Log{"b:enter", "b:exit"}));
}

TEST_F(EventSystemTest, MasksClipHits) {
    RectTransform& viewport = Box("viewport", {}, {200, 200});
    viewport.Object().AddComponent<engine::ui::RectMask2D>();
    // The button reaches 400 to each side but the viewport only 100. A tap at 300 is on the button
    // yet clipped away, and one at 50 is inside both.
    Button& b = MakeButton("wide", {}, {800, 100});
    b.Object().SetParent(&viewport.Object(), false);
    Tap(Centre({300, 0}));
    EXPECT_TRUE(clicks.empty());
    Tap(Centre({50, 0}));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidPressIsSafe) {
    Button& b = MakeButton("b", {});
    Down(Centre());
    Frame();
    // The object is destroyed while the finger is still down. After the next frame b must not be
    // used, and the release must come through without a click.
    scene.Destroy(b.Object());
    Frame();
    Up(Centre());
    Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, AnActionKeyClicksTheBoundButtonAndClicksReportTheAction) {
    Button& attack = MakeButton("attack", {});
    // Naming an action links the two ways round: the Space key, bound to "Attack", clicks the
    // button, and a pointer click reports the action as pressed.
    attack.action = "Attack";
    engine::Input::QueueKey(engine::Key::Space, true);
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(engine::Input::GetButtonDown("Attack"));
    engine::Input::QueueKey(engine::Key::Space, false);
    Frame();
    EXPECT_FALSE(engine::Input::GetButtonDown("Attack"));
    Down(Centre());
    Up(Centre());
    Frame();
    EXPECT_EQ(clicks.size(), 2u);
    // The action counts as down only in the frame of the click, exactly as with the key, so one
    // more frame clears it.
    EXPECT_TRUE(engine::Input::GetButtonDown("Attack"));
    Frame();
    EXPECT_FALSE(engine::Input::GetButtonDown("Attack"));
}

// Each change is made after the button was already asked and tinted: a button remembers the groups above
// it between frames, and must follow every change to them.
TEST_F(EventSystemTest, AButtonFollowsEveryChangeToTheCanvasGroupsAboveItInClicksAndTint) {
    using engine::ui::CanvasGroup;
    // The button starts under inner, which is under outer; elsewhere is a separate branch. A group
    // placed on outer therefore has to act across two levels.
    RectTransform& outer = Box("outer", {}, {600, 600}, nullptr, false);
    RectTransform& inner = Box("inner", {}, {400, 400}, &outer.Object(), false);
    RectTransform& elsewhere = Box("elsewhere", {}, {600, 600}, nullptr, false);
    RectTransform& r = Box("button", {}, {200, 100}, &inner.Object());
    auto& b = r.Object().AddComponent<Button>();
    b.onClick.AddListener([this] { clicks.push_back("button"); });
    auto* graphic = r.Object().GetComponent<engine::ui::Graphic>();
    // Set by the second step and destroyed by the step that removes the group, so only the steps
    // between them may use it.
    CanvasGroup* group = nullptr;
    struct Step {
        const char* change;
        std::function<void()> make;
        bool interactable;
    };
    // The steps build on each other. The refusing group on the other branch has no effect until
    // inner, with the button in it, moves there. Moving the button to outer frees it again,
    // because outer's group was removed earlier.
    const Step steps[] = {
        {"no group", [] {}, true},
        {"a refusing group added two levels up", [&] { (group = &outer.Object().AddComponent<CanvasGroup>())->interactable = false; }, false},
        {"the group allows again", [&] { group->interactable = true; }, true},
        {"the group refuses again", [&] { group->interactable = false; }, false},
        {"the group disabled", [&] { group->SetEnabled(false); }, true},
        {"the group enabled", [&] { group->SetEnabled(true); }, false},
        {"the group removed",
         [&] {
             scene.Destroy(*group);
             scene.FlushDestroyed();
         },
         true},
        {"a refusing group added to another branch", [&] { elsewhere.Object().AddComponent<CanvasGroup>().interactable = false; }, true},
        {"the middle moved under it",
         [&] {
             inner.Object().SetParent(&elsewhere.Object(), false);
             engine::ui::LayoutChanges::NoteShown();  // as whoever moves a shown UI object does
         },
         false},
        {"the button moved back up", [&] { r.Object().SetParent(&outer.Object(), false); }, true},
    };
    for (const Step& step : steps) {
        step.make();
        clicks.clear();
        Tap(Centre());
        // The tint is compared for exact equality below, so a change of colour gets time to finish
        // first.
        Frame(30);
        EXPECT_EQ(b.IsInteractable(), step.interactable) << step.change;
        EXPECT_EQ(clicks.size(), step.interactable ? 1u : 0u) << step.change;
        EXPECT_EQ(graphic->Tint(), step.interactable ? b.normalColor : b.disabledColor) << step.change;
    }
}
