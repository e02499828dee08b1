/*
 * Gives a scene the minimum to look at: a camera tagged MainCamera and a plain rounded floor of 16
 * by 28 units. Both objects are created inactive and switched on once their components are set up;
 * the two do not depend on each other.
 */
#include "game/demo/PlaceholderArena.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using namespace engine;

void PlaceholderArena::Build(Scene& scene) {
    SceneObject& cam = scene.CreateObject("Main Camera", nullptr, false);
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 12;
    camera.backgroundColor = Color::FromHex("#2d3a5a");
    cam.SetActive(true);

    SceneObject& floor = scene.CreateObject("Floor", nullptr, false);
    auto& sprite = floor.AddComponent<SpriteRenderer>();
    sprite.shape = SpriteRenderer::Shape::RoundedRect;
    sprite.size = {16, 28};
    sprite.cornerRadius = 1.5f;
    sprite.color = Color::FromHex("#f3e2c3");
    sprite.outlineColor = Color::FromHex("#c9a979");
    sprite.outlineWidth = 0.6f;
    floor.SetActive(true);
}

}  // namespace game
