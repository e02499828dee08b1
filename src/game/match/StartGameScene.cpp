/*
 * Draws distinct trial skins, binds them to the cards and turns a card click into a rewarded video
 * request. skinDic holds the draw: once it is full, a later OnEnable only binds the cards again.
 * OnEnable also re-arms ableClick and requests the pre-match ad, which OnDisable closes.
 */
#include "game/match/StartGameScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/match/TestSkin.h"
#include "game/match/flows/FlowAds.h"

namespace game {

void StartGameScene::OnEnable() {
    ableClick = true;
    FlowAds::RequestWaterFallPatchAd(FlowAds::kPatchPreMatch);
    DrawOffers();
    BindCards();
}

void StartGameScene::OnDisable() { FlowAds::ClosePatchAd(FlowAds::kPatchPreMatch); }

bool StartGameScene::Offered(int k) const {
    return std::any_of(skinDic.begin(), skinDic.end(), [k](const auto& entry) { return entry.first == k; });
}

void StartGameScene::DrawOffers() {
    const int choices = static_cast<int>(std::min({skinName.size(), bgs.size(), static_cast<size_t>(kChoices)}));
    if (choices < kOffers) return;  // too few trial skins in the scene data to offer three
    // Duplicates are drawn again; the loop can end because at least kOffers different numbers are
    // available.
    while (static_cast<int>(skinDic.size()) < kOffers) {
        int k = engine::Random::Range(0, choices);
        engine::Log::Debug(std::to_string(k));
        if (!Offered(k)) skinDic.emplace_back(k, skinName[static_cast<size_t>(k)]);
    }
}

// Each showing binds every card to its offer; a click requests one video until the panel shows again.
void StartGameScene::BindCards() {
    for (size_t i = 0; i < skinDic.size() && i < testSkin.size(); ++i) {
        TestSkin* card = testSkin[i];
        if (!card) continue;
        const int k = skinDic[i].first;
        const auto ki = static_cast<size_t>(k);
        // displayName may be shorter than skinName; a card without an entry shows the skin's own
        // name.
        card->SetSkin(bgs[ki], skinName[ki], ki < displayName.size() ? displayName[ki] : skinName[ki]);
        if (!card->button) continue;
        // Binding repeats with each showing, so without this the listeners would pile up on the
        // button.
        card->button->onClick.RemoveAllListeners();
        card->button->onClick.AddListener([this, k] {
            if (ableClick) {
                engine::Log::Debug("1");
                FlowAds::RequestRewardVideoAd([this, k] {
                    // action is read when the callback runs, not at the click, so the handler set
                    // by then is called.
                    if (action) action(k);
                });
            }
            ableClick = false;
        });
    }
}

}  // namespace game
