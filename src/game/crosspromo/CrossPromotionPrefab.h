#pragma once
// Puts the cross-promotion client into a scene: the handler, configured from the settings, and its
// button at the left edge of a screen (hidden off the edge until an ad is ready).
#include <initializer_list>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class CrossPromotionHandler;
class CrossPromotionButton;
struct CrossPromotionSettings;

class CrossPromotionPrefab {
public:
    static constexpr float kButtonSize = 160;
    static constexpr float kHiddenX = -120;
    static constexpr float kButtonY = 700;

    static CrossPromotionHandler& BuildHandler(engine::Scene& scene, const CrossPromotionSettings& settings);
    static CrossPromotionButton& BuildButton(engine::SceneObject& screen);
    // The handler from the settings of the running application, and a button on each screen given.
    static void Build(engine::Scene& scene, std::initializer_list<engine::SceneObject*> screens);
};

}  // namespace game
