#pragma once
// The older channel ad component for Java sides that offer the U-named ad methods (OPPO, VIVO, TOUTIAO).
// It drives itself: initialises the channel's slots at start, shows the banner 5 s later and every 20 s,
// and answers the Java side's event messages. A clicked rewarded video grants the reward videoState
// names (1 revive, 2 lottery video, 3 end-screen video) through the reward events, which the match
// flows subscribe to.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/ads/ChannelAdIds.h"
#include "game/match/GameActionEvent.h"
#include "platform/JavaMessageReceiver.h"
#include "platform/JavaValue.h"

namespace game {

class SDKManager : public engine::Component,
                   public platform::JavaMessageReceiver,
                   public engine::SceneSingleton<SDKManager> {
public:
    static constexpr int kBannerSlot = 1;
    static constexpr int kRewardSlot = 10000;
    static constexpr float kBannerPeriod = 20;

    static constinit inline SDKManager*& instance = engine::SceneSingleton<SDKManager>::instance_;
    // The rewards of a clicked rewarded video (the match controller's revive, lottery video and
    // end-screen video rewards).
    static inline GameActionEvent OnReviveReward;
    static inline GameActionEvent OnLotteryVideoReward;
    static inline GameActionEvent OnEndScreenVideoReward;

    std::string channel = "VIVO";
    std::array<std::string, 4> ads{};
    std::array<std::string, 4> ads2{};
    std::string videoState = "0";
    std::optional<platform::JavaObject> ao;
    float timerBanner = 0;
    ChannelAdIds ids;  // configuration, set by the scene assembly

    void AdShowRequest_Zarnik(unsigned short Type, int ID);
    void Quit_Zarnik();
    void ShowV3InterAD();
    void ShowV3RewardVideoAD();
    void InitializeAds(const std::string& Method, platform::JavaObject activity, const std::string& adId,
                       const std::string& openId, int gravity, int limit);
    void InitializeAds2(const std::string& Method, platform::JavaObject activity, const std::vector<std::string>& adIds,
                        const std::string& openId, int gravity, int limit);

    bool OnJavaMessage(const std::string& method, const std::string& message) override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool KnownChannel() const { return channel == "OPPO" || channel == "VIVO" || channel == "TOUTIAO"; }
    void InitializeChannel(platform::JavaObject activity);
    engine::Task DelayedBanner();
    void OnAdClick(const std::string& message);
    void OnShowMsg(const std::string& message);
    void ClearVideoState();
    std::optional<platform::JavaObject> Activity();
    // A failure of the Java side ends the operation: false after the log line.
    bool Call(const std::string& method, const std::vector<platform::JavaValue>& args,
              platform::JavaValue* answer = nullptr);
};

}  // namespace game
