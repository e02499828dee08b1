#pragma once
// One text-editing change from the keyboard or the system's input method, for the focused text field:
// typed text (after any composition), the input method's composition in progress, or an editing key.
// Editing keys repeat while held.
#include <string>

namespace engine {

struct TextInputEvent {
    enum class Kind { Insert, Compose, Backspace, Delete, Left, Right, Home, End, Submit };

    Kind kind = Kind::Insert;
    std::string text;  // Insert: the committed UTF-8 text; Compose: the composition so far (may be empty)
};

}  // namespace engine
