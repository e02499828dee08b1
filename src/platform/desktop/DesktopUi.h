#pragma once
// Small builders for the desktop stand-ins' own screens (ads, toast, dialogs): rectangles placed in
// design pixels (origin bottom-left, y up) under a parent UI object, drawn from flat shapes.
#include <functional>
#include <string>

#include "engine/ui/UiBuilder.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace platform {

// Node, Fill and Circle come from UiBuilder.
class DesktopUi : public engine::ui::UiBuilder {
public:
    static engine::ui::Image& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 center,
                                    engine::Vec2 size, engine::Color color, float cornerRadius = 28);
    static engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                   engine::Vec2 center, engine::Vec2 size, int fontSize,
                                   engine::Color color = engine::Color::White(), bool outlined = false);
    static engine::ui::Button& Button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                                      engine::Vec2 center, engine::Vec2 size, engine::Color color, int fontSize,
                                      std::function<void()> onClick, bool round = false);
    // A full-screen shade that takes every pointer hit below the screens above it.
    static engine::ui::Image& Shade(engine::SceneObject& parent, const std::string& name, engine::Color color);
};

}  // namespace platform
