#pragma once
// Reads and writes the text shown by a screen's text object, whatever text component it carries.
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class ScreenText {
public:
    // Sets the text of the object's text component; nothing happens for nullptr or an object without text.
    static void Set(engine::SceneObject* object, const std::string& text);
    // The text shown by the object, or empty.
    static std::string Get(const engine::SceneObject* object);
};

}  // namespace game
