#pragma once
// Small builders for the match screens: panels, labels and buttons placed in design pixels (1080 x 1920,
// origin bottom-left, y up) under a parent UI object. Everything is created inactive-safe: the objects
// are children of the given parent and take part once the parent is active.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Node, Fill and Circle come from UiBuilder.
class ScreenKit : public engine::ui::UiBuilder {
public:
    static engine::ui::Image& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 center,
                                    engine::Vec2 size, engine::Color color, float cornerRadius = 36);
    static engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                   engine::Vec2 center, engine::Vec2 size, int fontSize,
                                   engine::Color color = engine::Color::White(),
                                   engine::FontStyle style = engine::FontStyle::Bold);
    // A rounded, shadowed button with a centred caption (the child "Text") that shrinks while pressed.
    static engine::ui::Button& Button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                                      engine::Vec2 center, engine::Vec2 size, engine::Color color, int fontSize,
                                      std::function<void()> onClick);

    // A holder at `center` whose content breathes (grows and shrinks in a loop); build the button inside
    // it, centred at size / 2.
    static engine::SceneObject& Breathing(engine::SceneObject& parent, const std::string& name, engine::Vec2 center,
                                          engine::Vec2 size);
    // The big skeletal play button in `color`: its layers darken and it shrinks while pressed; its art
    // (child 0, the skeleton with the caption) breathes.
    static engine::ui::Button& SkeletonPlayButton(engine::SceneObject& parent, const std::string& name,
                                                  const std::string& caption, engine::Vec2 center, engine::Vec2 size,
                                                  engine::Color color, int fontSize, std::function<void()> onClick);

    // A darker shade of a colour (outlines, walls).
    static engine::Color Darker(engine::Color c, float factor = 0.7f);
    static engine::Color Hex(const char* hex);
};

}  // namespace game
