#pragma once
// The player's level-up, told clearly: a gold "升级" pops up above the fighter's head area with the new
// level under it, and fades after a moment. Listens to the fighters' level-up events.
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/tween/Sequence.h"

namespace engine {
class SceneObject;
}

namespace game {

class LevelUpFlash : public engine::Component {
public:
    static constexpr float kPopTime = 0.22f, kHoldTime = 0.6f, kFadeTime = 0.35f;

    engine::SceneObject* word = nullptr;   // "升级"
    engine::SceneObject* level = nullptr;  // "等级 N"

    // Adds the hidden flash to the in-match HUD.
    static LevelUpFlash& Build(engine::SceneObject& hud);
    void Flash(int newLevel);

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Subscription leveledUp_;
    engine::Sequence sequence_;
};

}  // namespace game
