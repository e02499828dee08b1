#pragma once
// Small read and write helpers over the UI parts of the in-match HUD (texts, images, rectangles and
// buttons), addressed by their scene objects. Every helper accepts nullptr and objects without the
// component it needs, so game code can run in scenes built without a HUD.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
namespace ui {
class Sprite;
}
}

namespace game {

class Hud {
public:
    // The text of the object's UI text or world text mesh.
    static void SetText(engine::SceneObject* object, const std::string& text);
    static std::string GetText(const engine::SceneObject* object);
    // The same text without a copy (an empty one for no text); valid until the text changes.
    static const std::string& TextOf(const engine::SceneObject* object);
    // The colour of the object's graphic (text or image).
    static engine::Color GetColor(const engine::SceneObject* object);
    static void SetColor(engine::SceneObject* object, engine::Color color);
    static void SetAlpha(engine::SceneObject* object, float alpha);
    static void SetFill(engine::SceneObject* object, float fill);
    // The image's sprite (nothing changes for an empty sprite).
    static void SetSprite(engine::SceneObject* object, std::shared_ptr<const engine::ui::Sprite> sprite);
    static float GetFill(const engine::SceneObject* object);
    static bool Shown(const engine::SceneObject* object);
    static void SetShown(engine::SceneObject* object, bool shown);
    // Button component: enabled state (a disabled button does not react).
    static bool Interactable(const engine::SceneObject* object);
    static void SetInteractable(engine::SceneObject* object, bool on);

    static engine::Vec2 Size(const engine::SceneObject* object);
    static void SetSize(engine::SceneObject* object, engine::Vec2 size);
    static engine::Vec2 AnchoredPosition(const engine::SceneObject* object);
    static void SetAnchoredPosition(engine::SceneObject* object, engine::Vec2 position);

    // Tweens of a rectangle and a graphic (empty tweens for objects without the component).
    static engine::Tween SizeTo(engine::SceneObject* object, engine::Vec2 size, float seconds);
    static engine::Tween MoveAnchored(engine::SceneObject* object, engine::Vec2 position, float seconds);
    static engine::Tween FadeTo(engine::SceneObject* object, float alpha, float seconds);
    static engine::Tween ShakeAnchored(engine::SceneObject* object, float seconds, float strength, int vibrato);
};

}  // namespace game
