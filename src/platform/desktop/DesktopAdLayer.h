#pragma once
// The desktop ads on screen, drawn over the game on their own canvas: the banner strip at the bottom,
// the interstitial card, the rewarded video with its countdown, the patch-ad cards on their placements,
// the floating icon and the Android toast. It shows what the desktop Android side's state says and
// reports the player's taps back to it.
#include <map>
#include <optional>

#include "engine/core/Component.h"
#include "platform/desktop/DesktopAdState.h"

namespace engine {
class Scene;
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace platform {

class DesktopAndroidSide;

class DesktopAdLayer : public engine::Component {
public:
    static constexpr int kSortingOrder = 900;

    static DesktopAdLayer& Create(engine::Scene& scene, DesktopAndroidSide& side);

    void OnLateUpdate() override;
    void OnDestroy() override;
    // The Android side is gone: show nothing more.
    void Detach() { side_ = nullptr; }
    // Brings the objects in line with the Android side's state (every frame; tests call it too). Does
    // nothing while the state is the one already shown.
    void Refresh();

private:
    void Build();
    void BuildBanner();
    void BuildInterstitial();
    void BuildVideo();
    void BuildFloatIcon();
    void BuildToast();
    engine::SceneObject& PatchCard(int param);
    enum class Kind { Banner, Interstitial, Patch };
    void ShowAdvert(engine::SceneObject& root, Kind kind, int advert);

    DesktopAndroidSide* side_ = nullptr;
    engine::SceneObject* banner_ = nullptr;
    engine::SceneObject* interstitial_ = nullptr;  // the card's content holder
    engine::SceneObject* video_ = nullptr;
    engine::ui::Text* videoCountdown_ = nullptr;
    engine::ui::Image* videoProgress_ = nullptr;
    engine::ui::Text* videoHint_ = nullptr;
    engine::ui::Text* videoPlaying_ = nullptr;
    engine::SceneObject* floatIcon_ = nullptr;
    engine::SceneObject* toast_ = nullptr;
    engine::ui::Text* toastText_ = nullptr;
    engine::ui::Image* toastPanel_ = nullptr;
    std::map<int, engine::SceneObject*> patches_;
    std::optional<DesktopAdState> shown_;  // the state the objects show
};

}  // namespace platform
