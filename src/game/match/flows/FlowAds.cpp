/*
 * Passes each ad call of the match flows to the manager in AdsMgr::ins, read afresh on each call.
 * With no manager the call ends there and a callback given to it does not run.
 */
#include "game/match/flows/FlowAds.h"

#include "engine/core/Log.h"

namespace game {

void FlowAds::RequestRewardVideoAd(std::function<void()> onComplete) {
    if (AdsMgr::ins)
        AdsMgr::ins->RequestRewardVideoAd(std::move(onComplete));
    else
        engine::Log::Debug("no ad manager: the rewarded video is not shown");
}

void FlowAds::RequestNativeInterstitialAd() {
    if (AdsMgr::ins) AdsMgr::ins->RequestNativeInterstitialAd({});
}

void FlowAds::RequestWaterFallPatchAd(int placement, std::function<void()> onClose) {
    if (AdsMgr::ins) AdsMgr::ins->RequestWaterFallPatchAd(placement, std::move(onClose));
}

void FlowAds::ClosePatchAd(int placement) {
    if (AdsMgr::ins) AdsMgr::ins->ClosePatchAd(placement);
}

void FlowAds::OnUpdateBannerPaused(bool paused) {
    // The pause goes out with the manager's own m_BannerAdParam, so callers pass only the flag.
    if (AdsMgr::ins) AdsMgr::ins->OnUpdateBannerPaused(paused, AdsMgr::ins->m_BannerAdParam);
}

}  // namespace game
