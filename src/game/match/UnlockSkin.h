#pragma once
// The video unlock of a skin card: its button, shown only while the skin is locked, asks for one
// rewarded video; the watched video unlocks (and equips) the skin. One request at a time until the
// card is shown again.
#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

namespace game {

class SkinController;

class UnlockSkin : public engine::Component {
public:
    engine::ui::Button* RewardButton = nullptr;
    SkinController* skin = nullptr;
    bool ableClick = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void Click();
};

}  // namespace game
