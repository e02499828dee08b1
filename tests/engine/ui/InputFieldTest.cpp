/*
 * Drives a text field with queued text events and taps, and checks its text, caret, focus and the
 * notices it sends. The fixture wires a field to a text component and a caret image, and each
 * typed event is followed by a frame, which is when the field takes it in. Focus is shared by all
 * fields rather than held by one scene, so the fixture ends any editing when a test finishes. The
 * caret tests measure real glyphs and are skipped when there is no font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using engine::Input;
using engine::TextInputEvent;
using engine::Vec2;
using engine::ui::InputField;
using Kind = TextInputEvent::Kind;

namespace {

class InputFieldTest : public UiFixture {
protected:
    // The caret lies inside the text and the text inside the field. Neither takes pointers, so a
    // tap on the letters lands on the field itself.
    InputFieldTest() {
        auto& rect = Box("NameField", {}, {700, 140});
        field = &rect.Object().AddComponent<InputField>();
        auto& textRect = Box("Text", {}, {660, 120}, &rect.Object(), false);
        text = &textRect.Object().AddComponent<engine::ui::Text>();
        text->fontSize = 60;
        text->raycastTarget = false;
        auto& caretRect = Box("Caret", {}, {6, 70}, &textRect.Object());
        caret = caretRect.Object().GetComponent<engine::ui::Image>();
        caret->raycastTarget = false;
        field->textComponent = text;
        field->caret = caret;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        Box("Elsewhere", {0, 600}, {300, 200});
    }
    ~InputFieldTest() override {
        // The focused field is reached through a static call and would otherwise outlast its test,
        // so editing is ended while the field still exists.
        if (InputField::Focused()) InputField::Focused()->DeactivateInputField();
    }

    void Type(Kind kind, std::string s = {}) {
        Input::QueueText({kind, std::move(s)});
        Frame();
    }
    void Focus() { Tap({540, 960}); }
    float CaretX() const { return caret->GetRectTransform()->AnchoredPosition().x; }

    InputField* field = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* caret = nullptr;
    std::vector<std::string> changes, ended;
};

}  // namespace

TEST_F(InputFieldTest, ATapFocusesTheFieldAndAsksForTextInputOverIt) {
    // Text typed while no field has the focus is dropped, not held back for the field that is
    // focused next.
    Type(Kind::Insert, "ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(Input::TextInputArea().has_value());
    Focus();
    ASSERT_TRUE(field->IsFocused());
    ASSERT_TRUE(Input::TextInputArea().has_value());
    // The field's rectangle in design pixels (y down): 700 x 140 around the centre.
    EXPECT_FLOAT_EQ(Input::TextInputArea()->x, 190);
    // The centre is at 960 and half the height is 70, which gives 890. In the same way x is 540 -
    // 350 = 190.
    EXPECT_FLOAT_EQ(Input::TextInputArea()->y, 890);
    EXPECT_FLOAT_EQ(Input::TextInputArea()->w, 700);
}

TEST_F(InputFieldTest, TypedAndComposedCjkTextLandsAtTheCaret) {
    Focus();
    Type(Kind::Compose, "qiao");
    EXPECT_EQ(text->text, "qiao");   // the composition shows in place
    EXPECT_EQ(field->GetText(), "");  // but is not the text yet
    Type(Kind::Insert, "乔");
    Type(Kind::Compose, "");
    Type(Kind::Insert, "治");
    EXPECT_EQ(field->GetText(), "乔治");
    EXPECT_EQ(text->text, "乔治");
    EXPECT_EQ(field->CaretPosition(), 2u);
    // The composition never reports a change; only the two inserted characters do, each with the
    // whole text so far.
    EXPECT_EQ(changes, (std::vector<std::string>{"乔", "乔治"}));
}

TEST_F(InputFieldTest, EditingKeysWorkOnCodePointsAroundTheCaret) {
    Focus();
    Type(Kind::Insert, "猫abc");
    Type(Kind::Home);
    Type(Kind::Delete);  // removes the whole three-byte character
    EXPECT_EQ(field->GetText(), "abc");
    Type(Kind::Right);
    Type(Kind::Insert, "X");
    EXPECT_EQ(field->GetText(), "aXbc");
    Type(Kind::End);
    // From "aXbc" with the caret at 4, Backspace leaves "aXb" at 3, two steps left put the caret
    // at 1, and the next Backspace removes the "a", leaving "Xb" at 0.
    Type(Kind::Backspace);
    Type(Kind::Left);
    Type(Kind::Left);
    Type(Kind::Backspace);
    EXPECT_EQ(field->GetText(), "Xb");
    EXPECT_EQ(field->CaretPosition(), 0u);
    Type(Kind::Backspace);  // nothing before the caret
    Type(Kind::Left);
    EXPECT_EQ(field->GetText(), "Xb");
    EXPECT_EQ(field->CaretPosition(), 0u);
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndControlCharactersNeverEnter) {
    field->characterLimit = 4;
    Focus();
    // The line break, the tab and the delete character are dropped before counting, so three of
    // the four places are used and one is left.
    Type(Kind::Insert, "ab\n\tc\x7f");
    EXPECT_EQ(field->GetText(), "abc");
    Type(Kind::Insert, "喵喵喵");  // one more fits
    EXPECT_EQ(field->GetText(), "abc喵");
    Type(Kind::Insert, "z");
    EXPECT_EQ(field->GetText(), "abc喵");
    field->SetText("0123456789");
    EXPECT_EQ(field->GetText(), "0123");
    // A limit of 0 means no limit. The literal is split because the "b" would otherwise be read as
    // another digit of the hex escape.
    EXPECT_EQ(InputField::Clean("a\x01" "b\r\n乔", 0), "ab乔");
}

TEST_F(InputFieldTest, EnterEndsTheEditingAndKeepsTheKeyboardForThatFrame) {
    Focus();
    Type(Kind::Insert, "Tom");
    Input::QueueText({Kind::Submit, {}});
    Frame();
    EXPECT_FALSE(field->IsFocused());
    // The field has lost the focus but still claims the keyboard for this frame, so that the same
    // Enter does not also trigger something else.
    EXPECT_TRUE(InputField::HasKeyboardThisFrame());
    EXPECT_FALSE(Input::TextInputArea().has_value());
    EXPECT_EQ(ended, (std::vector<std::string>{"Tom"}));
    Frame();
    EXPECT_FALSE(InputField::HasKeyboardThisFrame());
    Type(Kind::Insert, "!");
    EXPECT_EQ(field->GetText(), "Tom");
}

TEST_F(InputFieldTest, AnEditEndedInAnEarlierSceneKeepsNoKeyOfALaterOneOnTheSameFrameNumber) {
    Focus();
    Input::QueueText({Kind::Submit, {}});
    Frame();
    const int64_t endedOn = engine::Time::Frame();
    ASSERT_TRUE(InputField::HasKeyboardThisFrame());
    // A new scene restarts the frame count, so ticking it reaches the number on which the edit
    // ended. Comparing frame numbers alone would then wrongly claim the keyboard.
    engine::Scene later;  // counts its frames from the start again
    while (engine::Time::Frame() < endedOn) later.Tick(1.0f / 60);
    ASSERT_EQ(engine::Time::Frame(), endedOn);
    EXPECT_FALSE(InputField::HasKeyboardThisFrame());
}

TEST_F(InputFieldTest, APressOutsideOrHidingTheFieldEndsTheEditing) {
    Focus();
    Down({540, 1560});
    Frame();
    EXPECT_FALSE(field->IsFocused());
    Up({540, 1560});
    Frame();
    Focus();
    Down({540, 975});  // inside: keeps editing
    Frame();
    EXPECT_TRUE(field->IsFocused());
    Up({540, 975});
    Frame();
    field->Object().SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    // Editing ended twice, once by the press outside and once by hiding the field, and each end is
    // reported exactly once.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, TheCaretFollowsTheTextAndATapPicksTheNearestPlace) {
    if (!engine::Font::Default()) GTEST_SKIP() << "no font to measure with";
    text->alignment = engine::TextAnchor::MiddleLeft;
    Focus();
    float empty = CaretX();
    Type(Kind::Insert, "WWWW");
    float full = CaretX();
    EXPECT_GT(full, empty + 100);
    EXPECT_EQ(caret->color.a, 1.0f);  // shown right after typing
    // A tap at the left edge of the text puts the caret before the first character.
    Tap({540 - 330 + 2, 960});
    EXPECT_EQ(field->CaretPosition(), 0u);
    EXPECT_FLOAT_EQ(CaretX(), empty);
    // A tap between the second and third character.
    float half = empty + (full - empty) * 0.5f;
    // Four equal letters make half the width the border between the second and third, so the caret
    // position is 2.
    Tap({540 - 330 + half, 960});
    EXPECT_EQ(field->CaretPosition(), 2u);
}

TEST_F(InputFieldTest, TextWrittenIntoTheTextComponentBecomesTheFieldsText) {
    field->SetText("old");
    Frame();
    text->text = "从外面来的名字";
    Frame();
    EXPECT_EQ(field->GetText(), "从外面来的名字");
    // Neither SetText nor taking over text from the component reports a change; the notice is kept
    // for typing.
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, TheCaretBlinksOnlyWhileFocused) {
    Focus();
    bool sawOff = false;
    // The caret is looked at after every frame, because a single look could fall in a phase when
    // it is shown.
    for (int i = 0; i < 60; ++i) {
        Frame();
        sawOff = sawOff || caret->color.a == 0.0f;
    }
    EXPECT_TRUE(sawOff);
    field->DeactivateInputField();
    Frame();
    EXPECT_EQ(caret->color.a, 0.0f);
}
