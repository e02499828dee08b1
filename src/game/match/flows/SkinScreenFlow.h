#pragma once
// The skin screen and its popups: the swipeable strip of skin cards (built from the skin catalogue),
// the skin-ad panel with its one-day cooldown, the skill popup, the full-screen unlock announcement
// with its queue, and the preview of the equipped skin on the home screen's skins button. The strip is
// built before the match controller's creation (its skin lists come from the cards); the popups after
// the match flows, so an announcement draws over the end screens.
#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/match/SkinAdCooldown.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/MatchFlow.h"

namespace engine {
class SkeletonGraphic;
namespace ui {
class KeyNavigation;
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace game {

class SkinCatalog;
class SkinController;

class SkinScreenFlow : public MatchFlow, public engine::SceneSingleton<SkinScreenFlow> {
public:
    static constexpr float kCardPitch = 470;
    static constexpr float kSocialUnlockDelay = 1.2f;
    static constexpr float kSlideWidths = -3.13f, kSlideSeconds = 1, kSlideDelay = 0.2f;
    static constexpr int kDragThresholdSkins = 50, kDragThresholdElsewhere = 15;

    ScreenLayout skinsScreen, adPanel, unlockScreen, skillPopup;
    engine::ui::RectTransform* strip = nullptr;  // the cards' parent (skinsParent)
    SkinController* lastUnlockedSkin = nullptr;
    SkinController* tempAdSkin = nullptr;
    SkinAdCooldown::Clock::time_point tempAdDateTime{};
    std::string lastSkillTrigger;  // the skill popup's animation state
    // The wall clock of the skin-ad cooldown (tests set it).
    std::function<SkinAdCooldown::Clock::time_point()> clock = [] { return SkinAdCooldown::Clock::now(); };

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void BuildSkins(engine::SceneObject& canvasRoot, GameManager& gm, const SkinCatalog& catalog);
    void BuildPopups(engine::SceneObject& canvasRoot, GameManager& gm);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Skin screen.
    void getSkinsScene();
    void closeSkinsScene();
    // The strip's position: 0 puts the first card in the middle; card i sits at -i x the pitch.
    float StripPosition() const;
    void SetStripPosition(float position);
    int CenteredCard() const;
    void SnapToCard(int index);

    // Unlock announcement.
    engine::Task getSkinUnlockScreen(SkinController* skin);
    void closeSkinUnlockedScreen();
    engine::Task getSkinUnlockedWithLatency(SkinController* skin);
    void StartUnlockScreen(SkinController* skin);
    void StartUnlockWithLatency(SkinController* skin);
    engine::Task SetSkinButtonAnimation();
    void RefreshSkinButton();

    // Skin-ad panel.
    void GetSkinAdPanel(const std::string& skinName, int watchCount, SkinController* selectedSkin);
    void closeSkinAdPanel();
    void onSkinAdWatched();
    void ShowOutOfFlowIncentivizedAd();
    // The panel's watch button: the analytics of a watch, then the video.
    void WatchSkinAd();
    void RefreshSkinAdCooldown();

    // Skill popup.
    void OpenSkillPopup(SkinController* skin);
    void CloseSkillPopup();

private:
    void BuildCard(const SkinCatalog& catalog, size_t index);
    void BuildColorPanel(engine::SceneObject& card, SkinController& skin);
    void RefreshColorPanel();
    void EndDrag(float dragged);
    void PageWithKeys(engine::ui::KeyNavigation& nav);
    int CardOf(const engine::SceneObject& object) const;
    void CopyCardLook(SkinController& skin, const ScreenLayout& into, const std::string& prefix);

    engine::ui::ScrollRect* scroll_ = nullptr;
    engine::Coroutine unlock_, preview_, adPreview_;
    float dragStart_ = 0;
    bool hadFocus_ = false;  // a button wore the focus ring at the end of the last frame
    int focusCard_ = -1;     // the card of the focused button, -1 for none
    engine::Subscription refresh_;
};

}  // namespace game
