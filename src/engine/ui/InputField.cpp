/*
 * Edits one line of text for the single field that holds the focus in g_focused. Clicks and
 * ActivateInputField take the focus; a press outside, Submit, disabling or another field's
 * activation ends it. While focused, OnUpdate applies the frame's text events to chars_, encodes
 * changes into text_ and lets Refresh push the result to the text, placeholder and caret.
 * Positions count code points, not bytes, and caret_ must stay within 0 and chars_.size(). Text
 * still being composed is kept apart in composition_ and joins only the displayed string.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

InputField* g_focused = nullptr;
// The frame an edit ended in, and the clock's epoch then (a later scene counts its frames afresh).
int64_t g_endedFrame = -1;
uint64_t g_endedEpoch = 0;

// Covers line breaks and tabs too, which is what keeps the text on one line.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029; }

// Walks up from the hit object, so the field itself and its descendants count as inside; a null
// hit is outside.
bool IsInside(const SceneObject* hit, const SceneObject& root) {
    for (const SceneObject* o = hit; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

// The limit counts code points, so cutting never splits a multi-byte character; 0 or less means no
// limit.
std::string InputField::Clean(const std::string& text, int limit) {
    std::u32string chars = Utf8::Decode(text);
    std::erase_if(chars, IsControl);
    if (limit > 0 && chars.size() > size_t(limit)) chars.resize(size_t(limit));
    return Utf8::Encode(chars);
}

InputField* InputField::Focused() { return g_focused; }

// Stays true for the rest of the frame in which an edit ended, so code that runs later in that
// frame can still tell that its keys belonged to a field.
bool InputField::HasKeyboardThisFrame() {
    return g_focused || (g_endedFrame == Time::Frame() && g_endedEpoch == Time::Epoch());
}

// Replaces the text without invoking onValueChanged, drops any composition and moves the caret to
// the end.
void InputField::SetText(std::string text) {
    chars_ = Utf8::Decode(Clean(text, characterLimit));
    text_ = Utf8::Encode(chars_);
    caret_ = chars_.size();
    composition_.clear();
    Refresh();
}

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::Interactable(Object())) return;
    // The old field finishes first, including its onEndEdit listeners, before the focus moves
    // here.
    if (g_focused && g_focused != this) g_focused->DeactivateInputField();
    g_focused = this;
    blinkClock_ = 0;
    caret_ = std::min(caret_, chars_.size());
    AskForTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (g_focused != this) return;
    // Cleared before the listeners run, so a nested call returns at once and onEndEdit is not
    // invoked twice for one edit.
    g_focused = nullptr;
    g_endedFrame = Time::Frame();
    g_endedEpoch = Time::Epoch();
    // Unfinished composition is discarded, not inserted into the text.
    composition_.clear();
    Input::SetTextInputArea(std::nullopt);
    Refresh();
    // Last, because a listener may activate this or another field again, and nothing after it may
    // undo that.
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    bool wasFocused = IsFocused();
    ActivateInputField();
    if (!IsFocused()) return;
    if (wasFocused || !chars_.empty()) caret_ = NearestCaret(eventData.position);
    blinkClock_ = 0;
    Refresh();
}

void InputField::OnUpdate() {
    if (!IsFocused()) {
        // Text written straight into the text component (not through the field) becomes the field's.
        if (textComponent && textComponent->text != shown_) SetText(textComponent->text);
        // Must come after the comparison above, since it overwrites the component's text with the
        // field's own.
        Refresh();
        return;
    }
    // Runs before the text events, so typing that arrives in the same frame as a press outside is
    // not added.
    EndIfPressedOutside();
    if (!IsFocused()) return;
    for (const TextInputEvent& event : Input::TextEvents()) {
        Apply(event);
        // Submit or a listener can end the edit halfway; the frame's remaining events are then not
        // applied here.
        if (!IsFocused()) return;
    }
    blinkClock_ += Time::RealDelta();
    // Sent again each frame so the text input area follows a field that moves.
    AskForTextInput();
    Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
    // Drops the shared pointer to this object before it goes away, without invoking onEndEdit.
    if (g_focused == this) {
        g_focused = nullptr;
        Input::SetTextInputArea(std::nullopt);
    }
}

void InputField::EndIfPressedOutside() {
    EventSystem* events = EventSystem::Current();
    for (const PointerEvent& e : Input::PointerEvents()) {
        if (e.type != PointerEvent::Type::Down) continue;
        // With no event system or nothing hit, the press counts as outside and ends the edit.
        SceneObject* hit = events ? events->RaycastDesign(e.position) : nullptr;
        if (!IsInside(hit, Object())) {
            DeactivateInputField();
            return;
        }
    }
}

void InputField::Apply(const TextInputEvent& event) {
    using Kind = TextInputEvent::Kind;
    size_t before = chars_.size();
    std::u32string previous = chars_;
    switch (event.kind) {
        case Kind::Insert:
            composition_.clear();
            Insert(event.text);
            break;
        // Only the preview changes, so chars_ stays as it was and onValueChanged is not invoked;
        // the length limit is not applied yet.
        case Kind::Compose: composition_ = Clean(event.text, 0); break;
        case Kind::Backspace:
            // While composing, this key leaves the committed text alone.
            if (composition_.empty() && caret_ > 0) chars_.erase(--caret_, 1);
            break;
        case Kind::Delete:
            if (composition_.empty() && caret_ < chars_.size()) chars_.erase(caret_, 1);
            break;
        case Kind::Left:
            if (caret_ > 0) --caret_;
            break;
        case Kind::Right: caret_ = std::min(caret_ + 1, chars_.size()); break;
        case Kind::Home: caret_ = 0; break;
        case Kind::End: caret_ = chars_.size(); break;
        // Returns at once because the edit is over; earlier changes were already reported one by
        // one.
        case Kind::Submit: DeactivateInputField(); return;
    }
    blinkClock_ = 0;
    // Caret moves and previews leave chars_ equal, so only real edits reach the listeners.
    if (chars_.size() != before || chars_ != previous) {
        text_ = Utf8::Encode(chars_);
        onValueChanged.Invoke(text_);
    }
}

void InputField::Insert(const std::string& typed) {
    std::u32string add = Utf8::Decode(Clean(typed, 0));
    if (characterLimit > 0) {
        // Checked before subtracting because the sizes are unsigned. With limit 10 and 8
        // characters there is room for 2, so typing abc adds ab.
        size_t room = chars_.size() < size_t(characterLimit) ? size_t(characterLimit) - chars_.size() : 0;
        if (add.size() > room) add.resize(room);
    }
    chars_.insert(caret_, add);
    caret_ += add.size();
}

std::string InputField::Shown() const {
    std::u32string shown = chars_;
    if (!composition_.empty()) shown.insert(caret_, Utf8::Decode(composition_));
    return Utf8::Encode(shown);
}

void InputField::Refresh() {
    shown_ = Shown();
    if (textComponent) textComponent->text = shown_;
    if (placeholder)
        placeholder->Object().SetActive(chars_.empty() && composition_.empty() && !IsFocused());
    PlaceCaret();
}

float InputField::PrefixWidth(const std::string& shown, size_t codePoints) const {
    if (!textComponent) return 0;
    std::shared_ptr<Font> font = textComponent->font ? textComponent->font : Font::Default();
    if (!font) return 0;
    std::u32string chars = Utf8::Decode(shown);
    // The min lets npos mean the whole line; resizing beyond the end would add null characters.
    chars.resize(std::min(codePoints, chars.size()));
    return float(font->LineWidth(Utf8::Encode(chars), textComponent->fontSize, textComponent->fontStyle));
}

// Where the shown line starts in the text's rectangle (local units), by the text's column alignment.
float InputField::LineStart(const std::string& shown) const {
    RectTransform* rect = textComponent ? textComponent->GetRectTransform() : nullptr;
    if (!rect) return 0;
    Rect r = rect->LocalRect();
    float width = PrefixWidth(shown, std::u32string::npos);
    switch (int(textComponent->alignment) % 3) {
        case 0: return r.x;
        case 1: return r.x + (r.w - width) * 0.5f;
        default: return r.x + r.w - width;
    }
}

void InputField::PlaceCaret() {
    if (!caret) return;
    // Visible during the first half of each cycle of 2: clock 0.75 at rate 2 gives 1.5, so hidden.
    // Setting the clock to 0 on input therefore shows the caret at once.
    bool on = IsFocused() && std::fmod(blinkClock_ * caretBlinkRate, 2.0f) < 1.0f;
    caret->color.a = on ? 1.0f : 0.0f;
    RectTransform* caretRect = caret->GetRectTransform();
    RectTransform* textRect = textComponent ? textComponent->GetRectTransform() : nullptr;
    if (!caretRect || !textRect) return;
    std::string shown = Shown();
    // The composition is inserted at caret_, so the visible caret sits after it.
    size_t at = caret_ + Utf8::Length(composition_);
    Rect r = textRect->LocalRect();
    float x = CaretX(shown, at);
    caretRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    caretRect->SetAnchoredPosition({x - r.x, 0});
}

// Needs a text component with a rectangle, which PlaceCaret checks first. The last result is kept
// with the inputs it was measured from, so an idle field does not measure its font every frame.
// Any new input to the measuring must join CaretPlace, or an outdated x would be returned.
float InputField::CaretX(const std::string& shown, size_t at) {
    CaretPlace place;
    place.shown = shown;
    place.at = at;
    place.font = textComponent->font ? textComponent->font : Font::Default();
    place.fontSize = textComponent->fontSize;
    place.fontStyle = textComponent->fontStyle;
    place.alignment = textComponent->alignment;
    place.rect = textComponent->GetRectTransform()->LocalRect();
    if (caretPlaced_ && place == caretPlace_) return caretPlace_.x;
    place.x = LineStart(shown) + PrefixWidth(shown, at);
    caretPlace_ = std::move(place);
    caretPlaced_ = true;
    return caretPlace_.x;
}

size_t InputField::NearestCaret(Vec2 canvasPoint) const {
    RectTransform* textRect = textComponent ? textComponent->GetRectTransform() : nullptr;
    if (!textRect) return chars_.size();
    float x = textRect->CanvasToLocal(canvasPoint).x;
    std::string shown = Utf8::Encode(chars_);
    float start = LineStart(shown);
    size_t best = 0;
    float bestDistance = std::fabs(x - start);
    // Tries every boundary between characters: with boundaries at 0, 10 and 20, x = 14 picks index
    // 1. A tie keeps the earlier one.
    for (size_t i = 1; i <= chars_.size(); ++i) {
        float d = std::fabs(x - (start + PrefixWidth(shown, i)));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void InputField::AskForTextInput() const {
    auto* rect = Object().GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) {
        // An empty area still asks for text input; only nullopt, as in DeactivateInputField,
        // withdraws the request.
        Input::SetTextInputArea(Rect{});
        return;
    }
    Rect area = rect->CanvasRect();
    // Canvas y points up and design y down, so the upper edge, y + h, becomes the area's origin.
    Vec2 topLeft = canvas->CanvasToDesign({area.x, area.y + area.h});
    Input::SetTextInputArea(Rect{topLeft.x, topLeft.y, area.w, area.h});
}

}  // namespace engine::ui
