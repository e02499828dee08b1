/*
 * Builds a set of touch controls in code on one canvas: a joystick area, two play buttons, an
 * attack button and an ultimate button. Build first adds missing systems and loads the sounds,
 * then calls one builder per control. Each builder creates its object inactive, configures the
 * components and activates it last, children before parent. Click handlers look the AudioManager
 * up at click time, so they hold no pointer to it.
 */
#include "game/ui/DemoControls.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Canvas2D.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ChangeScaleForButton.h"
#include "game/ui/ClickedSkeletonButtonAnim.h"

namespace game {
namespace {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

// Both anchors get the same point, so size is the absolute size and position is the offset from
// that point of the parent. The object is returned inactive; the caller must activate it once its
// components are set.
SceneObject& Node(engine::Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, &parent, false);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

Image& Disc(SceneObject& o, Color fill) {
    auto& image = o.AddComponent<Image>();
    image.shape = Image::Shape::Circle;
    image.color = fill;
    image.outlineColor = Color::FromHex("#3a2318");
    image.outlineWidth = 6;
    image.shadowColor = {0, 0, 0, 0.28f};
    image.highlight = true;
    return image;
}

engine::ui::Text& Label(engine::Scene& scene, SceneObject& parent, const char* text, int size) {
    SceneObject& o = scene.CreateObject("Label", &parent, false);
    o.AddComponent<RectTransform>().Stretch();
    auto& label = o.AddComponent<engine::ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.fontStyle = engine::FontStyle::Bold;
    label.outlineWidth = 3;
    label.outlineColor = Color::FromHex("#3a2318");
    // The text must not take the pointer from the button it lies on.
    label.raycastTarget = false;
    o.SetActive(true);
    return label;
}

// A fist: a round knuckle block with three finger grooves, drawn into the button.
std::shared_ptr<const engine::ui::Sprite> FistIcon() {
    return engine::ui::Sprite::Drawn("fist", [](engine::Canvas2D& c, const engine::Rect& r, Color tint) {
        Vec2 centre = r.Center();
        // All measures derive from the shorter side, so the fist keeps its proportions in a rect
        // that is not square. For 150 by 150, s is 150 and the block is 93 by 75.
        float s = std::min(r.w, r.h);
        Color skin = Color{1, 0.93f, 0.82f, 1} * tint, line = Color::FromHex("#3a2318") * tint;
        engine::Rect block = engine::Rect::FromCenter(centre, {s * 0.62f, s * 0.5f});
        c.FillRoundedRect(block, s * 0.16f, skin);
        c.StrokeRoundedRect(block, s * 0.16f, s * 0.035f, line);
        // Two lines at one third and two thirds of the width mark off three fingers; on a block 93
        // wide they sit 31 and 62 from its left edge.
        for (int i = 1; i <= 2; ++i) {
            float x = block.x + block.w * float(i) / 3;
            c.Line({x, block.y + block.h * 0.45f}, {x, block.y + block.h}, s * 0.03f, line);
        }
    });
}

void AttackButton(engine::Scene& scene, SceneObject& canvas) {
    // Anchor {1, 0} is the bottom right corner, so the negative x moves the button left into the
    // canvas and the positive y moves it up.
    SceneObject& o = Node(scene, "AttackButton", canvas, {1, 0}, {-210, 250}, {260, 260});
    Disc(o, Color::FromHex("#ff6b4a"));
    auto& button = o.AddComponent<engine::ui::Button>();
    button.action = "Attack";
    button.onClick.AddListener([] { AudioManager::GetInstance()->Play("chuquan"); });
    o.AddComponent<ChangeScaleForButton>().scaleFactor = 0.9f;
    SceneObject& icon = Node(scene, "Icon", o, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& image = icon.AddComponent<Image>();
    image.sprite = FistIcon();
    image.raycastTarget = false;
    icon.SetActive(true);
    o.SetActive(true);
}

void UltimateButton(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& o = Node(scene, "UltimateButton", canvas, {1, 0}, {-200, 520}, {170, 170});
    auto& back = Disc(o, Color::FromHex("#6d5a8c"));
    back.highlight = false;
    SceneObject& fill = Node(scene, "Cooldown", o, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& radial = fill.AddComponent<Image>();
    radial.shape = Image::Shape::Circle;
    radial.color = Color::FromHex("#ffd84a");
    radial.type = Image::Type::Filled;
    radial.SetFillAmount(0.65f);
    radial.raycastTarget = false;
    fill.SetActive(true);
    Label(scene, o, "E", 56);
    auto& button = o.AddComponent<engine::ui::Button>();
    button.action = "Ultimate";
    button.onClick.AddListener([] { AudioManager::GetInstance()->Play("skill"); });
    o.AddComponent<ChangeScaleForButton>().scaleFactor = 0.9f;
    o.SetActive(true);
}

void PlayButton(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& o = Node(scene, "PlayButton", canvas, {0.5f, 1}, {0, -190}, {420, 150});
    auto& image = o.AddComponent<Image>();
    image.shape = Image::Shape::RoundedRect;
    image.cornerRadius = 48;
    image.color = Color::FromHex("#4cd07d");
    image.outlineColor = Color::FromHex("#1f6b3d");
    image.outlineWidth = 6;
    image.shadowColor = {0, 0, 0, 0.3f};
    image.highlight = true;
    Label(scene, o, "PLAY 开始", 64);
    o.AddComponent<engine::ui::Button>().onClick.AddListener([] { AudioManager::GetInstance()->Play("Die"); });
    // ButtonAnim writes the scale on every update while enabled, so a ChangeScaleForButton on the
    // same object would have its pressed size overwritten.
    o.AddComponent<ButtonAnim>();
    o.SetActive(true);
}

// The big skeletal play button: presses shrink it and recolour its layers.
void SkeletonPlayButton(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& o = Node(scene, "SkeletonPlayButton", canvas, {0.5f, 1}, {0, -390}, {340, 150});
    o.AddComponent<engine::ui::Button>().onClick.AddListener([] { AudioManager::GetInstance()->Play("skill"); });
    auto& anim = o.AddComponent<ClickedSkeletonButtonAnim>();
    anim.scaleFactor = 0.92f;
    anim.normalBackColor = Color::FromHex("#ff8a1f");
    anim.normalFrontColor = Color::FromHex("#ffc23d");
    anim.pressedBackColor = Color::FromHex("#c9560f");
    anim.pressedFrontColor = Color::FromHex("#e89a1c");
    // Art has to be the first child and exist before o is activated, because
    // ClickedSkeletonButtonAnim takes its SkeletonGraphic from Child(0) in OnCreate.
    SceneObject& art = Node(scene, "Art", o, {0.5f, 0.5f}, {0, 0}, {340, 150});
    auto& skeleton = art.AddComponent<engine::SkeletonGraphic>("play_button");
    skeleton.startingAnimation = "idle";
    // The anchor lies at 0.62 * 340 = 210.8 and 0.54 * 150 = 81 in the art, which is 40.8 and 6
    // units past its centre.
    SceneObject& caption = Node(scene, "Caption", art, {0.62f, 0.54f}, {0, 0}, {200, 90});
    Label(scene, caption, "PLAY", 54);
    caption.SetActive(true);
    art.SetActive(true);
    o.SetActive(true);
}

void JoystickZone(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& zone = scene.CreateObject("JoystickZone", &canvas, false);
    auto& rect = zone.AddComponent<RectTransform>();
    // Separate anchors with a zero size delta make the zone span the left half and the lower 60
    // percent of the canvas, for example 960 by 648 on a canvas of 1920 by 1080.
    rect.SetAnchors({0, 0}, {0.5f, 0.6f});
    rect.SetSizeDelta({0, 0});
    // Zero alpha keeps the area invisible while the image still gives the joystick a surface to
    // touch.
    zone.AddComponent<Image>().color = {1, 1, 1, 0};
    zone.AddComponent<engine::Joystick>();
    zone.SetActive(true);
}
}  // namespace

// Keeps each of these systems that the scene already has. Without an application, or in a headless
// one, input comes from a plain InputSystem instead of SDL and AudioSystem is passed false.
void DemoControls::AddSystems(engine::Scene& scene) {
    engine::Application* app = engine::Application::Current();
    bool windowed = app && !app->Headless();
    if (!scene.GetSystem<engine::InputSystem>()) {
        if (windowed) scene.AddSystem<engine::SdlInputSource>(scene);
        else scene.AddSystem<engine::InputSystem>();
    }
    if (!scene.GetSystem<engine::ui::EventSystem>()) {
        scene.AddSystem<engine::ui::EventSystem>(scene);
        engine::ui::UiRenderer::Install(scene);
    }
    if (!scene.GetSystem<engine::AudioSystem>()) scene.AddSystem<engine::AudioSystem>(windowed);
}

void DemoControls::Build(engine::Scene& scene) {
    AddSystems(scene);
    // The click handlers find their clips only after this load; a second Build reads the list
    // again.
    AudioManager::GetInstance()->Init();
    auto& canvas = engine::ui::Canvas::Create(scene, "ControlsCanvas");
    JoystickZone(scene, canvas.Object());
    PlayButton(scene, canvas.Object());
    SkeletonPlayButton(scene, canvas.Object());
    UltimateButton(scene, canvas.Object());
    AttackButton(scene, canvas.Object());
}

}  // namespace game
