#pragma once
// The ad calls of the match flows, in the ad manager's terms. Until the ad manager is part of the
// scene, a desktop stand-in answers: a rewarded video completes after `standInSeconds` of game time,
// or (for tests and the autopilot) is closed early or fails with the toast "暂无广告资源".
#include <functional>

namespace game {

class FlowAds {
public:
    static constexpr int kPatchResults = 10001, kPatchRevive = 10002, kPatchMatchOver = 10003,
                         kPatchPreMatch = 10004;
    enum class StandIn { Complete, CloseEarly, Fail };

    static inline StandIn standIn = StandIn::Complete;
    static inline float standInSeconds = 0.5f;
    // Requests made so far (tests).
    static inline int rewardedRequests = 0;
    static inline int interstitialRequests = 0;

    // onComplete runs once the video was watched to the end; never when it is closed early or fails.
    static void RequestRewardVideoAd(std::function<void()> onComplete);
    static void RequestNativeInterstitialAd();
    static void RequestWaterFallPatchAd(int placement, std::function<void()> onClose = {});
    static void ClosePatchAd(int placement);
    static void OnUpdateBannerPaused(bool paused);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace game
