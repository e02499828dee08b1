#include "game/match/flows/FlowAds.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/match/GameManager.h"

namespace game {

void FlowAds::RequestRewardVideoAd(std::function<void()> onComplete) {
    ++rewardedRequests;
    StandIn answer = standIn;
    auto seq = engine::Tweens::CreateSequence();
    seq.AppendInterval(standInSeconds).AppendCallback([answer, onComplete = std::move(onComplete)] {
        switch (answer) {
            case StandIn::Complete:
                if (onComplete) onComplete();
                break;
            case StandIn::CloseEarly:
                engine::Log::Debug("rewarded video closed before its end");
                break;
            case StandIn::Fail:
                if (GameManager::Instance) GameManager::Instance->ShowToast("暂无广告资源");
                break;
        }
    });
    if (GameManager::Instance) seq.SetTarget(*GameManager::Instance);
}

void FlowAds::RequestNativeInterstitialAd() { ++interstitialRequests; }

void FlowAds::RequestWaterFallPatchAd(int placement, std::function<void()> onClose) {
    engine::Log::Debug("patch ad " + std::to_string(placement));
    (void)onClose;
}

void FlowAds::ClosePatchAd(int placement) { engine::Log::Debug("patch ad closed " + std::to_string(placement)); }

void FlowAds::OnUpdateBannerPaused(bool paused) { engine::Log::Debug(paused ? "banner paused" : "banner resumed"); }

void FlowAds::Reset() {
    standIn = StandIn::Complete;
    standInSeconds = 0.5f;
    rewardedRequests = 0;
    interstitialRequests = 0;
}

}  // namespace game
