/*
 * Puts the match screens' panels, labels and buttons together from UiBuilder nodes and engine
 * components. The two button builders share a pattern: a node takes the clicks, a child carries
 * the caption, and a separate component animates the press. Colours for edges and pressed states
 * are derived from the one colour the caller gives, through Darker.
 */
#include "game/match/screens/ScreenKit.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ChangeScaleForButton.h"
#include "game/ui/ClickedSkeletonButtonAnim.h"

namespace game {

namespace {
constexpr float kPressedScale = 0.92f;
}  // namespace

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::UiBuilder;

engine::ui::Image& ScreenKit::Panel(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size, Color color,
                                    float cornerRadius) {
    return UiBuilder::Panel(parent, name, center, size, color, cornerRadius);
}

engine::ui::Text& ScreenKit::Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 center,
                                   Vec2 size, int fontSize, Color color, engine::FontStyle style) {
    auto& label = UiBuilder::Label(parent, name, text, center, size, fontSize, color, style);
    label.outlineColor = Color{0.12f, 0.1f, 0.18f, 0.85f};
    // Large text gets the thicker outline: size 48 has 4, size 47 has 2.5.
    label.outlineWidth = fontSize >= 48 ? 4.0f : 2.5f;
    return label;
}

engine::ui::Button& ScreenKit::Button(SceneObject& parent, const std::string& name, const std::string& caption,
                                      Vec2 center, Vec2 size, Color color, int fontSize, std::function<void()> onClick) {
    SceneObject& object = Node(parent, name, center, size);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.shape = engine::ui::Image::Shape::RoundedRect;
    // The radius follows the shorter side, so wide buttons keep evenly rounded ends: 400 x 160
    // gives 48.
    image.cornerRadius = std::min(size.x, size.y) * 0.3f;
    image.color = color;
    image.outlineColor = Darker(color, 0.6f);
    image.outlineWidth = 6;
    image.shadowColor = Color{0, 0, 0, 0.3f};
    image.shadowOffset = {0, -12};
    image.highlight = true;
    auto& button = object.AddComponent<engine::ui::Button>();
    // An empty handler is not added; the caller can still add listeners to the returned button.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    object.AddComponent<ChangeScaleForButton>().scaleFactor = kPressedScale;
    if (!caption.empty()) {
        // Child positions count from the parent's bottom-left corner, so half the size is the
        // centre.
        auto& text = Label(object, "Text", caption, size * 0.5f, size, fontSize);
        // The caption covers the whole button and must not catch the pointer in its place.
        text.raycastTarget = false;
    }
    return button;
}

SceneObject& ScreenKit::Breathing(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject& holder = Node(parent, name, center, size);
    holder.AddComponent<ButtonAnim>();
    return holder;
}

engine::ui::Button& ScreenKit::SkeletonPlayButton(SceneObject& parent, const std::string& name,
                                                  const std::string& caption, Vec2 center, Vec2 size, Color color,
                                                  int fontSize, std::function<void()> onClick) {
    SceneObject& object = Node(parent, name, center, size);
    // The art is a node of its own so that its breathing runs apart from the press animation,
    // which sits on the outer object.
    SceneObject& art = Node(object, "Art", size * 0.5f, size);
    auto& skeleton = art.AddComponent<engine::SkeletonGraphic>("play_button");
    skeleton.startingAnimation = "idle";
    art.AddComponent<ButtonAnim>();
    // The caption sits right of the play icon, on the button's top face.
    Label(art, "Text", caption, {size.x * 0.62f, size.y * 0.54f}, {size.x * 0.6f, size.y * 0.6f}, fontSize);
    auto& button = object.AddComponent<engine::ui::Button>();
    // The press component below sets the colours, so the button's own transition is turned off.
    button.transition = engine::ui::Button::Transition::None;
    if (onClick) button.onClick.AddListener(std::move(onClick));
    auto& press = object.AddComponent<ClickedSkeletonButtonAnim>();
    press.scaleFactor = kPressedScale;
    press.normalFrontColor = color;
    // The back layer stays darker than the front in both states: 0.78 against 1 at rest, 0.62
    // against 0.86 while pressed.
    press.normalBackColor = Darker(color, 0.78f);
    press.pressedFrontColor = Darker(color, 0.86f);
    press.pressedBackColor = Darker(color, 0.62f);
    return button;
}

// Alpha is kept, so a translucent colour stays as translucent; red 0.5 with factor 0.6 becomes
// 0.3.
Color ScreenKit::Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Color ScreenKit::Hex(const char* hex) { return Color::FromHex(hex); }

}  // namespace game
