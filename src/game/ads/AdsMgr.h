#pragma once
// The one place the game shows ads through. Requests go to the current Android activity through the
// Java bridge, one Java method per ad kind with the placement number; the Java side answers with event
// messages to the scene object "SDKManager" (a CallBackJson text each), which this manager turns into
// the callbacks registered by placement: the reward of a rewarded video, the close of an interstitial or
// a patch ad. Until its first frame the manager is in editor mode: requests stay here and callbacks run
// at once. The banner is re-requested by a timer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/ads/AdsType.h"
#include "platform/JavaMessageReceiver.h"
#include "platform/JavaValue.h"

namespace game {

enum class ChannelEventType : int {};

struct ChannelEventItem {
    ChannelEventType type{};
    std::string evtId;
};

class AdsMgr : public engine::Component,
               public platform::JavaMessageReceiver,
               public engine::SceneSingleton<AdsMgr> {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kObjectName = "SDKManager";
    static constexpr const char* kNoAdToast = "暂无广告资源";

    static constinit inline AdsMgr*& ins = engine::SceneSingleton<AdsMgr>::instance_;

    // Scene settings and state, in the order the manager declares them.
    bool isClearData = false;
    std::optional<platform::JavaObject> ao;  // the app's current Android activity
    bool isEditor = true;
    std::string channel;
    bool isRefreshBanner = true;
    float bannerRefreshMaxTime = 15;
    float bannerRefreshCurTime = 0;
    bool isUpdateToQuit = false;
    bool isQuitByPlatform = false;
    std::map<int, Callback> onAdCompleteDic;
    std::map<int, Callback> onAdFailedDic;
    std::map<int, Callback> onAdShowDic;
    std::map<int, Callback> onAdCloseDic;
    int m_BannerAdParam = 1200;
    int m_InterstitialAdParam = 16;
    static constexpr int m_PatchAdParam1 = 10001;
    static constexpr int m_PatchAdParam2 = 10002;
    static constexpr int m_PatchAdParam3 = 10003;
    static constexpr int m_PatchAdParam4 = 10004;
    int m_RewardVideoAdParam = 101;
    int m_FloatIconAdParam = 1400;
    std::vector<ChannelEventItem> channelEventItems;
    std::string bannerOpenId = "10523";  // the channel's banner open id (configuration)

    // Requests of the game.
    void RequestRewardVideoAd(Callback onCompleteCallBack);
    void RequestNativeInterstitialAd(Callback onCloseCallBack);
    void RequestWaterFallPatchAd(int param, Callback onCloseCallBack = {});
    void ClosePatchAd(int param);
    void OnUpdateBannerPaused(bool pause, int param);
    void RequestAds(AdsType Type, int param);

    // Thin Java calls.
    void ShowToast(const std::string& str);
    void Jump(int type);
    void ShowPrivacyDialog(int type);
    void Quit();
    void ReportChannelEvent(ChannelEventType type, const std::string& desc);
    void ReportChannelEvent(ChannelEventType type);
    std::string getWaterFallSetting(int param1, int param2);
    void InitializeAds(const std::string& Method, const std::string& adId, const std::string& openId, int param,
                       int limit);
    void InitializeAds(const std::string& Method, const std::vector<std::string>& adIds, const std::string& openId,
                       int param, int limit);
    // Waits `time` seconds of scaled time, then runs action if there is one.
    engine::Task CorAction(Callback action, float time);

    // The Java side's event messages.
    void onAdReady(const std::string& message);
    void onAdClose(const std::string& message);
    void onAdShow(const std::string& message);
    void onAdFailed(const std::string& message);
    void onAdClick(const std::string& message);
    void onAdComplete(const std::string& message);
    bool OnJavaMessage(const std::string& method, const std::string& message) override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Quits the app when quitting is not handed to the Java side; default: the running application.
    static inline std::function<void()> quitApp;

private:
    void InitializeWaterFall();
    void FloatIconStep();
    // Calls a method on the activity; a missing activity or a Java exception is logged and gives none.
    platform::JavaValue CallActivity(const std::string& method, const std::vector<platform::JavaValue>& args = {});
    // Logs the message, reads its placement; nullopt (after a log line) when it cannot be read.
    std::optional<int> Placement(const std::string& callback, const std::string& message, std::string* paramText = nullptr);
};

}  // namespace game
