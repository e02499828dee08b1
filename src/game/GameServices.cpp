#include "game/GameServices.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/social/Utils.h"

namespace game {

void GameServices::Build(engine::Scene& scene) {
    engine::SceneObject& utilsObject = scene.CreateObject("Utils", nullptr, false);
    auto& utils = utilsObject.AddComponent<Utils>();
    utils.pages = SocialPages::Load();
    utilsObject.SetActive(true);
}

}  // namespace game
