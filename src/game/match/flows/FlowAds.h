#pragma once
// The ad calls of the match flows, forwarded to the ad manager of the scene (nothing happens in a
// scene without one). A rewarded video's completion runs only when it was watched to the end.
#include <functional>

#include "game/ads/AdsMgr.h"

namespace game {

class FlowAds {
public:
    static constexpr int kPatchResults = AdsMgr::m_PatchAdParam1, kPatchRevive = AdsMgr::m_PatchAdParam2,
                         kPatchMatchOver = AdsMgr::m_PatchAdParam3, kPatchPreMatch = AdsMgr::m_PatchAdParam4;

    static void RequestRewardVideoAd(std::function<void()> onComplete);
    static void RequestNativeInterstitialAd();
    static void RequestWaterFallPatchAd(int placement, std::function<void()> onClose = {});
    static void ClosePatchAd(int placement);
    static void OnUpdateBannerPaused(bool paused);
};

}  // namespace game
