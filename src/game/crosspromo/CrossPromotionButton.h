#pragma once
// The on-screen face of the cross-promotion client: a button showing the promoted app's icon. It waits
// at its hidden place until the handler has an ad, slides in, then pulses every 10 s; a tap reports the
// click and opens the store page. A new app session sends it back out.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "game/crosspromo/CrossPromotionEvent.h"
#include "game/match/GameActionEvent.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class CrossPromotionButton : public engine::Component {
public:
    static constexpr float kShownX = 110;
    static constexpr float kPulseEvery = 10;   // seconds of scaled time
    static constexpr float kSlideSeconds = 0.5f;

    engine::ui::Button* button = nullptr;     // set on the scene object
    engine::ui::Image* appIcon = nullptr;     // set on the scene object
    engine::ui::RectTransform* buttonRect = nullptr;
    bool loaded = false;
    engine::Vec2 startPosition{};
    engine::Vec2 endPosition{};

    void CrossPromotionHandler_OnCrossPromotionSuccess(std::shared_ptr<engine::Image> resultTexture);
    void OnSessionCountChanged();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task ScaleUpDown();
    engine::Task ScaleOverSeconds(float end, float seconds);
    engine::Task MoveOverSeconds(engine::Vec2 end, float seconds);
    void SetIconScale(float scale);

    engine::Coroutine slide_, pulse_;
    CrossPromotionEvent::Token successToken_ = 0;
    GameActionEvent::Token sessionToken_ = 0;
};

}  // namespace game
