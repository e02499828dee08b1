#include "game/demo/DemoScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/ui/DemoControls.h"

namespace game {

using namespace engine;

void DemoScene::Build(Scene& scene) {
    SceneObject& cam = scene.CreateObject("Main Camera", nullptr, false);
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 8;
    camera.backgroundColor = Color::FromHex("#f3e2c3");
    cam.SetActive(true);

    SceneObject& ball = scene.CreateObject("Ball", nullptr, false);
    auto& sprite = ball.AddComponent<SpriteRenderer>();
    sprite.shape = SpriteRenderer::Shape::Circle;
    sprite.size = {2, 2};
    sprite.color = Color::FromHex("#ff9f43");
    sprite.outlineColor = Color::FromHex("#8a4b12");
    sprite.outlineWidth = 0.08f;
    sprite.highlight = true;
    ball.SetActive(true);

    SceneObject& label = scene.CreateObject("Label", nullptr, false);
    label.SetLocalPosition({0, 3, 0});
    auto& text = label.AddComponent<TextMesh>();
    text.text = "等级 3";
    text.characterSize = 0.3f;
    text.fontSize = 48;
    label.SetActive(true);

    SceneObject& sparks = scene.CreateObject("Sparks", nullptr, false);
    sparks.SetLocalPosition({0, -3, 0});
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.startColor = Color::FromHex("#54a0ff");
    sparks.SetActive(true);

    DemoControls::Build(scene);
}

}  // namespace game
