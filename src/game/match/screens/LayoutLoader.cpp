/*
 * Turns layout JSON into scene objects. Load reads and parses a file and hands the resulting
 * object to Build, which makes the root and lets BuildNode walk the children depth first. One
 * ScreenLayout is passed down the whole walk, and each node built adds itself to its parts. The
 * Read helpers return a fallback when a key is missing or holds the wrong type, so a bad value
 * costs one property and not the screen. The root's active state is set last, once the tree and
 * its transition exist.
 */
#include "game/match/screens/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/match/screens/ScreenKit.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using json = nlohmann::json;

// Takes the pair whole or not at all: [540, 960] is read, while [540] or [540, "960"] gives the
// fallback for both numbers.
Vec2 ReadVec2(const json& node, const char* key, Vec2 fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color ReadColor(const json& node, const char* key, Color fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return fallback;
    return Color::FromHex(it->get<std::string>().c_str());
}

std::string ReadString(const json& node, const char* key, const std::string& fallback = {}) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float ReadFloat(const json& node, const char* key, float fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

bool ReadBool(const json& node, const char* key, bool fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// An absent or unknown word ends in the last return, so centred is the default; "top" is centred
// across and only moves the text up.
engine::TextAnchor ReadAlign(const json& node) {
    std::string align = ReadString(node, "align", "center");
    if (align == "left") return engine::TextAnchor::MiddleLeft;
    if (align == "right") return engine::TextAnchor::MiddleRight;
    if (align == "top") return engine::TextAnchor::UpperCenter;
    return engine::TextAnchor::MiddleCenter;
}

void Decorate(engine::ui::Image& image, const json& node) {
    image.outlineColor = ReadColor(node, "outline", image.outlineColor);
    // The colour has to be read first, because the default width depends on it: a visible outline
    // without "outlineWidth" gets 6, and an invisible one keeps the width the image already had.
    image.outlineWidth = ReadFloat(node, "outlineWidth", image.outlineColor.a > 0 ? 6.0f : image.outlineWidth);
    if (ReadBool(node, "shadow", false)) {
        image.shadowColor = Color{0, 0, 0, 0.3f};
        image.shadowOffset = {0, -12};
    }
    image.highlight = ReadBool(node, "highlight", image.highlight);
    image.raycastTarget = ReadBool(node, "blocks", image.raycastTarget);
}

// Alignment and wrapping are always written, so a label without those keys becomes centred and
// unwrapped whatever ScreenKit chose. Outline width and font style change only when the layout
// asks for it.
void StyleText(engine::ui::Text& text, const json& node) {
    text.alignment = ReadAlign(node);
    text.wrap = ReadBool(node, "wrap", false);
    if (node.contains("outlineWidth")) text.outlineWidth = ReadFloat(node, "outlineWidth", text.outlineWidth);
    if (ReadString(node, "style") == "normal") text.fontStyle = engine::FontStyle::Normal;
}

// A font size in design pixels; one outside 1 to 1000 (no screen has room for more) is logged and the
// default used.
int ReadFontSize(const json& node, const std::string& screen) {
    constexpr float kDefault = 48, kLargest = 1000;
    const float size = ReadFloat(node, "fontSize", kDefault);
    // The range is tested before the cast because converting a float too large for int is
    // undefined. Fractions are cut off, so 48.9 becomes 48.
    if (size >= 1 && size <= kLargest) return static_cast<int>(size);
    engine::Log::Error("layout " + screen + ": fontSize of " + ReadString(node, "name") + " is outside 1 to 1000");
    return static_cast<int>(kDefault);
}

// Returns a copy of the handler, so the button does not depend on the actions map living on. A
// missing "onClick" and an unknown name both give an empty function, but only the unknown name is
// logged.
std::function<void()> Action(const json& node, const LayoutLoader::Actions& actions, const std::string& screen) {
    std::string name = ReadString(node, "onClick");
    if (name.empty()) return {};
    auto it = actions.find(name);
    if (it != actions.end()) return it->second;
    engine::Log::Error("layout " + screen + ": no action " + name + " for " + ReadString(node, "name"));
    return {};
}

}  // namespace

ScreenLayout LayoutLoader::Load(SceneObject& parent, std::string_view name, const Actions& actions) {
    std::string file = "layouts/" + std::string(name) + ".json";
    json layout = json::object();
    if (auto text = engine::Resources::LoadText(file)) {
        // The false turns off the parser's exceptions: malformed text comes back as a discarded
        // value, which the next check catches together with valid JSON that is not an object.
        layout = json::parse(*text, nullptr, false);
        if (layout.is_discarded() || !layout.is_object()) {
            engine::Log::Error("layout " + file + " is not a JSON object; the screen is left empty");
            layout = json::object();
        }
    } else {
        engine::Log::Error("layout " + file + " cannot be read; the screen is left empty");
    }
    // Names the root after the file when the layout gives no name. A "name" that is present but
    // not a string is kept here, and Build then falls back to "Screen".
    if (!layout.contains("name")) layout["name"] = std::string(name);
    return Build(parent, layout, actions);
}

ScreenLayout LayoutLoader::Build(SceneObject& parent, const json& layout, const Actions& actions) {
    ScreenLayout screen;
    std::string name = ReadString(layout, "name", "Screen");
    SceneObject& root = ScreenKit::Fill(parent, name);
    screen.root = &root;
    screen.parts.emplace(name, &root);
    if (auto it = layout.find("data"); it != layout.end() && it->is_object()) screen.data = *it;
    std::string shade = ReadString(layout, "shade");
    if (!shade.empty()) {
        // Centred on (540, 960) at 1080 x 1920, the shade covers the whole design area. It is made
        // before the children so that they draw over it.
        auto& image = ScreenKit::Panel(root, "Shade", {540, 960}, {1080, 1920}, Color::FromHex(shade.c_str()), 0);
        image.raycastTarget = true;  // a popup's shade keeps touches off the screens below
    }
    if (auto it = layout.find("children"); it != layout.end() && it->is_array())
        for (const json& child : *it) BuildNode(root, child, actions, screen, 1);
    auto& transition =
        engine::ui::ScreenTransition::Attach(root, engine::ui::ScreenTransition::Parse(ReadString(layout, "transition")));
    transition.showSeconds = ReadFloat(layout, "showSeconds", transition.showSeconds);
    transition.hideSeconds = ReadFloat(layout, "hideSeconds", transition.hideSeconds);
    // The root defaults to hidden, while the nodes below it default to active, so showing the root
    // is enough to show an ordinary screen.
    root.SetActive(ReadBool(layout, "active", false));
    return screen;
}

// Makes one node, records it, then calls itself for the children with the new object as their
// parent, so their centres are measured in this node's rectangle.
void LayoutLoader::BuildNode(SceneObject& parent, const json& node, const Actions& actions, ScreenLayout& screen,
                             int depth) {
    if (!node.is_object()) return;
    // The root's children start at depth 1, so level 64 is still built and level 65 is dropped
    // with everything beneath it. This also bounds the recursion, however deep the file nests.
    if (depth > kMaxDepth) {
        engine::Log::Error("layout " + screen.root->Name() + ": nodes nested deeper than " + std::to_string(kMaxDepth) +
                           " levels are left out");
        return;
    }
    const std::string type = ReadString(node, "type", "node");
    // An unnamed node takes its type as its name, so a panel without a name is recorded as
    // "panel". Give a name to whatever a flow has to look up.
    const std::string name = ReadString(node, "name", type);
    // The default is the middle of a full screen, not of the parent, so a child of a smaller panel
    // needs its own "center".
    const Vec2 center = ReadVec2(node, "center", {540, 960});
    const Vec2 size = ReadVec2(node, "size", {100, 100});
    const Color color = ReadColor(node, "color", Color::White());
    const std::string screenName = screen.root ? screen.root->Name() : std::string();
    // Read for nodes of each type, so a size out of range is logged even on a panel, which does
    // not use it.
    const int fontSize = ReadFontSize(node, screenName);
    SceneObject* object = nullptr;
    if (type == "fill") {
        object = &ScreenKit::Fill(parent, name);
    } else if (type == "panel") {
        auto& image = ScreenKit::Panel(parent, name, center, size, color, ReadFloat(node, "radius", 36));
        Decorate(image, node);
        object = &image.Object();
    } else if (type == "circle" || type == "ring") {
        // Only the first number of "size" counts here; the second is ignored.
        auto& image = ScreenKit::Circle(parent, name, center, size.x, color);
        if (type == "ring") {
            image.shape = engine::ui::Image::Shape::Ring;
            image.ringThickness = ReadFloat(node, "thickness", 16);
        }
        Decorate(image, node);
        object = &image.Object();
    } else if (type == "label") {
        auto& text = ScreenKit::Label(parent, name, ReadString(node, "text"), center, size, fontSize, color);
        StyleText(text, node);
        object = &text.Object();
    } else if (type == "button") {
        auto& button = ScreenKit::Button(parent, name, ReadString(node, "text"), center, size, color, fontSize,
                                         Action(node, actions, screenName));
        if (auto* image = button.GetComponent<engine::ui::Image>()) {
            std::string shape = ReadString(node, "shape");
            if (shape == "circle") image->shape = engine::ui::Image::Shape::Circle;
            if (shape == "capsule") image->shape = engine::ui::Image::Shape::Capsule;
        }
        if (ReadBool(node, "primary", false)) {
            button.primary = true;
            // The first primary button in depth-first order becomes the screen's primary; later
            // ones still carry the flag on the button itself.
            if (!screen.primary) screen.primary = &button;
        }
        object = &button.Object();
    } else if (type == "skeleton") {
        object = &ScreenKit::Node(parent, name, center, size);
        auto& skeleton = object->AddComponent<engine::SkeletonGraphic>(ReadString(node, "skeleton", "cat"));
        skeleton.initialSkinName = ReadString(node, "skin");
        skeleton.startingAnimation = ReadString(node, "animation");
        // The figure is for show only and must not take touches meant for the controls around it.
        skeleton.raycastTarget = false;
    } else {
        // An unknown type still becomes a plain node, so its children are built and keep their
        // places.
        if (type != "node") engine::Log::Error("layout " + screenName + ": unknown node type " + type);
        object = &ScreenKit::Node(parent, name, center, size);
    }
    screen.parts.emplace(name, object);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const json& child : *it) BuildNode(*object, child, actions, screen, depth + 1);
    // Done after the children are built, so a hidden node has its full subtree and its parts can
    // be looked up before it is first shown.
    if (!ReadBool(node, "active", true)) object->SetActive(false);
}

}  // namespace game
