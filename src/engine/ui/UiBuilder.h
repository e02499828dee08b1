#pragma once
// Builders for UI made of flat shapes: objects with a rectangle placed in the parent's units (origin at
// its bottom-left corner, y up), plain panels, circles and labels that take no pointer hits. The game's
// screens and the platform's stand-in screens dress these in their own styles.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;

class UiBuilder {
public:
    // A UI object under `parent` whose rectangle is centred at `center` and of `size`.
    static SceneObject& Node(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size);
    // A UI object filling its parent.
    static SceneObject& Fill(SceneObject& parent, const std::string& name);
    // A rectangle, rounded when cornerRadius is above 0.
    static Image& Panel(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size, Color color,
                        float cornerRadius);
    static Image& Circle(SceneObject& parent, const std::string& name, Vec2 center, float diameter, Color color);
    // A label without outline.
    static Text& Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 center, Vec2 size,
                       int fontSize, Color color, FontStyle style);
};

}  // namespace ui
}  // namespace engine
