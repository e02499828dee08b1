/*
 * Creates UI objects under a parent and returns the object or its graphic for further styling.
 * Panel, Circle and Label each build on Node and add one graphic component. They switch
 * raycastTarget off, so a caller that wants pointer hits must switch it on again.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

SceneObject& UiBuilder::Node(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject& object = parent.GetScene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors in the parent's bottom-left corner, positions count from there and the
    // size delta is the whole size. Centre (100, 50) and size (40, 20) cover 80..120 by 40..60.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return object;
}

SceneObject& UiBuilder::Fill(SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.GetScene().CreateObject(name, &parent);
    // Stretched anchors make the rectangle follow the parent's later size changes.
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

Image& UiBuilder::Panel(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size, Color color,
                        float cornerRadius) {
    auto& image = Node(parent, name, center, size).AddComponent<Image>();
    // A radius of zero or less selects the plain rectangle.
    image.shape = cornerRadius > 0 ? Image::Shape::RoundedRect : Image::Shape::Rect;
    image.cornerRadius = cornerRadius;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Image& UiBuilder::Circle(SceneObject& parent, const std::string& name, Vec2 center, float diameter, Color color) {
    auto& image = Node(parent, name, center, {diameter, diameter}).AddComponent<Image>();
    image.shape = Image::Shape::Circle;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Text& UiBuilder::Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 center, Vec2 size,
                       int fontSize, Color color, FontStyle style) {
    auto& label = Node(parent, name, center, size).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.fontStyle = style;
    label.raycastTarget = false;
    return label;
}

}  // namespace engine::ui
