/*
 * Shows the unlock button while the skin is locked and turns a click into one video request until
 * OnEnable re-arms ableClick.
 */
#include "game/match/UnlockSkin.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/match/flows/FlowAds.h"
#include "game/skins/SkinController.h"

namespace game {

void UnlockSkin::OnCreate() {
    if (RewardButton) RewardButton->onClick.AddListener([this] { Click(); });
}

void UnlockSkin::OnEnable() { ableClick = true; }

void UnlockSkin::OnUpdate() {
    bool locked = skin && skin->isLocked;
    if (RewardButton && RewardButton->Object().ActiveSelf() != locked) RewardButton->Object().SetActive(locked);
}

void UnlockSkin::Click() {
    if (ableClick && skin) {
        // The callback gets copies of these pointers instead of this, so it doesn't need the card,
        // but skin and button must still exist when it runs.
        SkinController* target = skin;
        engine::ui::Button* button = RewardButton;
        FlowAds::RequestRewardVideoAd([target, button] {
            target->unlockSkin();
            if (button) button->Object().SetActive(false);
        });
    }
    ableClick = false;
}

}  // namespace game
