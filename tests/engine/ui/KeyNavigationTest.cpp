/*
 * Checks that keyboard and controller can press buttons and move a focus among them. Every test
 * adds the navigation system to the scene, builds buttons and sends keys through the input queue,
 * so a frame has to run before the focus or the click list is read. Without a focus the confirm
 * key goes to the primary button; with one it goes to the focused button. Buttons that are
 * covered, hidden or bound to an action are left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/UiFixture.h"

using engine::Input;
using engine::Key;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::KeyNavigation;

namespace {

class KeyNavigationTest : public UiFixture {
protected:
    // The system is added before any button exists, so it has to find buttons that are made later.
    KeyNavigationTest() { nav = &scene.AddSystem<KeyNavigation>(scene); }

    Button& MakeButton(const std::string& name, Vec2 position, bool primary = false,
                       engine::SceneObject* parent = nullptr) {
        auto& rect = Box(name, position, {200, 100}, parent);
        auto& b = rect.Object().AddComponent<Button>();
        b.primary = primary;
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Down and up get a frame each, so pressing the same key twice in a row counts as two separate
    // presses.
    void Press(Key key) {
        Input::QueueKey(key, true);
        Frame();
        Input::QueueKey(key, false);
        Frame();
    }

    KeyNavigation* nav = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(KeyNavigationTest, EnterAndControllerAPressThePrimaryButton) {
    MakeButton("tutorial", {-300, 0});
    MakeButton("play", {0, 0}, true);
    Press(Key::Return);
    Press(Key::PadA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
}

TEST_F(KeyNavigationTest, APopupOverTheScreenTakesTheConfirmKeyAndHidesTheButtonsUnderIt) {
    MakeButton("play", {0, 0}, true);
    auto& popup = Box("Popup", {0, 0}, {1080, 1920});  // a full-screen shade that takes pointers
    // Both buttons are primary. The shade covers "play" but not its own child, so only "close" can
    // be reached until the popup is hidden.
    MakeButton("close", {0, -400}, true, &popup.Object());
    Press(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));
    std::vector<Button*> reachable = nav->Reachable();
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(reachable[0]->Object().Name(), "close");
    popup.Object().SetActive(false);
    Press(Key::Return);
    EXPECT_EQ(clicks.back(), "play");
}

TEST_F(KeyNavigationTest, ArrowsMoveTheFocusToTheNearestButtonThatWayAndEnterPressesIt) {
    MakeButton("left", {-300, 0});
    MakeButton("mid", {0, 0}, true);
    MakeButton("right", {300, 0});
    MakeButton("below", {0, -300});
    Press(Key::Right);  // the first move focuses the primary button
    ASSERT_NE(nav->FocusedButton(), nullptr);
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "mid");
    Press(Key::Right);
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "right");
    Press(Key::Right);  // nothing further right: stays
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "right");
    // The controller moves the same focus as the arrows: left goes from "right" back to "mid", and
    // down then goes to "below".
    Press(Key::PadDPadLeft);
    Press(Key::Down);
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "below");
    EXPECT_NE(nav->FocusedButton()->Object().FindChild("FocusRing"), nullptr);
    // Enter presses the focused button, although "mid" is the primary one.
    Press(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

TEST_F(KeyNavigationTest, TabCyclesAndAPointerPressClearsTheFocus) {
    MakeButton("a", {-300, 0});
    MakeButton("b", {300, 0}, true);
    // Unlike the first arrow key, the first Tab goes to "a" and not to the primary button. Two
    // more go to "b" and around to "a" again.
    Press(Key::Tab);
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "a");
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(nav->FocusedButton()->Object().Name(), "a");
    // No button lies at this point, so a press on empty space is enough to clear the focus.
    Down({100, 100});
    Frame();
    EXPECT_EQ(nav->FocusedButton(), nullptr);
}

TEST_F(KeyNavigationTest, ActionButtonsAndHiddenButtonsNeverTakeTheFocus) {
    Button& attack = MakeButton("attack", {0, 0}, true);
    // The action keeps this button out of both the Tab cycle and the confirm key, even though it
    // is primary.
    attack.action = "Attack";
    Button& hidden = MakeButton("hidden", {300, 0});
    hidden.Object().SetActive(false);
    Press(Key::Tab);
    EXPECT_EQ(nav->FocusedButton(), nullptr);
    Press(Key::Return);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyNavigationTest, EnterEndingATextEditDoesNotAlsoPressTheButton) {
    MakeButton("play", {0, -400}, true);
    auto& fieldRect = Box("Field", {0, 300}, {600, 120});
    auto& field = fieldRect.Object().AddComponent<engine::ui::InputField>();
    Tap({540, 1260});
    ASSERT_TRUE(field.IsFocused());
    ASSERT_TRUE(clicks.empty());
    // One stroke of Enter is queued both as a key and as a text event in the same frame. The field
    // uses it to end the edit, and the navigation must then ignore it.
    Input::QueueKey(Key::Return, true);
    Input::QueueText({engine::TextInputEvent::Kind::Submit, {}});
    Frame();
    Input::QueueKey(Key::Return, false);
    Frame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_TRUE(clicks.empty());
    // Only that one stroke is held back; the next Enter presses the primary button as usual.
    Press(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}
