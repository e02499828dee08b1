#pragma once
// A one-line text field. A click (or tap) focuses it and puts the caret at the nearest character; while
// focused it takes the frame's text input (typed and pasted text, the input method's composition shown
// in place, Backspace, Delete, the arrows, Home and End), blinks its caret and asks the input source
// for text input over its area (the system keyboard on a phone). Enter, a press outside it, or hiding
// it ends the editing. Control characters never enter the text; `characterLimit` counts code points.
// Text written into the text component while the field is not being edited becomes the field's text.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"
#include "engine/render/Rect.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Font;
struct TextInputEvent;
}  // namespace engine

namespace engine::ui {

class Graphic;
class RectTransform;
class Text;

class InputField : public Component, public IPointerClickHandler {
public:
    Text* textComponent = nullptr;  // shows the text (the composition in progress included)
    Graphic* placeholder = nullptr; // shown while there is no text and the field is not being edited
    Graphic* caret = nullptr;       // a thin bar under textComponent's object, moved to the caret
    int characterLimit = 0;         // 0: no limit
    float caretBlinkRate = 1.7f;    // caret on/off changes per second (real time)
    bool interactable = true;

    // Every change made by editing (not by SetText).
    UiEvent<const std::string&> onValueChanged;
    // The editing ended, with the final text.
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Replaces the text (cut to the limit, control characters removed); the caret goes to its end.
    void SetText(std::string text);
    // Caret position in code points from the start.
    size_t CaretPosition() const { return caret_; }
    const std::string& Composition() const { return composition_; }

    bool IsFocused() const { return Focused() == this; }
    void ActivateInputField();
    void DeactivateInputField();
    // The field being edited, or nullptr.
    static InputField* Focused();
    // A field is being edited, or its editing ended during this frame: the frame's keys (Enter
    // included) belong to it.
    static bool HasKeyboardThisFrame();

    // The text with control characters removed and cut to `limit` code points (0: no limit).
    static std::string Clean(const std::string& text, int limit);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply(const TextInputEvent& event);
    void Insert(const std::string& typed);
    void EndIfPressedOutside();
    void Refresh();
    void PlaceCaret();
    std::string Shown() const;
    float LineStart(const std::string& shown) const;
    void AskForTextInput() const;
    size_t NearestCaret(Vec2 canvasPoint) const;
    float PrefixWidth(const std::string& shown, size_t codePoints) const;
    // The caret's x in the text's rectangle, measured again only when the text or its look changed.
    float CaretX(const std::string& shown, size_t at);

    // What the caret's place was measured for.
    struct CaretPlace {
        std::string shown;
        size_t at = 0;
        std::shared_ptr<Font> font;  // kept, so that its address names it
        int fontSize = 0;
        FontStyle fontStyle{};
        TextAnchor alignment{};
        Rect rect{};
        float x = 0;
        bool operator==(const CaretPlace& o) const {
            return shown == o.shown && at == o.at && font == o.font && fontSize == o.fontSize &&
                   fontStyle == o.fontStyle && alignment == o.alignment && rect == o.rect;
        }
    };

    std::u32string chars_;
    std::string text_;  // chars_ as UTF-8
    std::string composition_;
    std::string shown_;  // what the text component was last given
    size_t caret_ = 0;
    float blinkClock_ = 0;
    CaretPlace caretPlace_;
    bool caretPlaced_ = false;
};

}  // namespace engine::ui
