#include "platform/desktop/DesktopUi.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/FontStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::UiBuilder;

engine::ui::Image& DesktopUi::Panel(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size, Color color,
                                    float cornerRadius) {
    // The qualifier matters: a plain Panel call here would find this function again and recurse
    // without end.
    return UiBuilder::Panel(parent, name, center, size, color, cornerRadius);
}

engine::ui::Text& DesktopUi::Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 center,
                                   Vec2 size, int fontSize, Color color, bool outlined) {
    auto& label = UiBuilder::Label(parent, name, text, center, size, fontSize, color, engine::FontStyle::Bold);
    if (outlined) {
        // Set only on request; otherwise the label keeps the outline settings the base gave it.
        label.outlineColor = Color{0.1f, 0.08f, 0.15f, 0.85f};
        label.outlineWidth = 3;
    }
    return label;
}

engine::ui::Button& DesktopUi::Button(SceneObject& parent, const std::string& name, const std::string& caption,
                                      Vec2 center, Vec2 size, Color color, int fontSize, std::function<void()> onClick,
                                      bool round) {
    SceneObject& object = Node(parent, name, center, size);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.shape = round ? engine::ui::Image::Shape::Circle : engine::ui::Image::Shape::RoundedRect;
    // The radius follows the shorter side: a 200 x 80 button gets corners of 24.
    image.cornerRadius = std::min(size.x, size.y) * 0.3f;
    image.color = color;
    // The border is the fill at 60% brightness with the same alpha, so a red of 0.5 becomes 0.3.
    image.outlineColor = Color{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
    image.outlineWidth = 4;
    image.shadowColor = Color{0, 0, 0, 0.25f};
    image.shadowOffset = {0, -8};
    image.highlight = !round;
    auto& button = object.AddComponent<engine::ui::Button>();
    // An empty function is not registered, so a button may be built without an action.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // The caption is placed in the button's own space, measured from its bottom-left corner, so
    // half the size is the middle: (100, 40) for 200 x 80.
    if (!caption.empty()) Label(object, "Text", caption, size * 0.5f, size, fontSize, Color::White(), true);
    return button;
}

engine::ui::Image& DesktopUi::Shade(SceneObject& parent, const std::string& name, Color color) {
    auto& image = Fill(parent, name).AddComponent<engine::ui::Image>();
    image.color = color;
    image.raycastTarget = true;
    return image;
}

}  // namespace platform
