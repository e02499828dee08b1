/*
 * Initialises a channel's ad slots on the Java side, asks for ads to be shown and turns the Java
 * side's event messages into toasts and reward events. Requests go out through Call, which finds
 * the current activity and turns a Java exception into a log line and false. Messages come in
 * through OnJavaMessage, which hands clicks and show messages to their handlers. The channel and
 * ids have to be set before OnStart, which initialises the slots once. videoState links the two
 * directions: it names the reward that the next rewarded-video click grants, and goes back to "0"
 * once that is used or the ad closes.
 */
#include "game/ads/SDKManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "platform/JavaBridge.h"
#include "platform/JavaException.h"
#include "platform/Platform.h"

namespace game {

using platform::JavaObject;
using platform::JavaValue;

namespace {

// Text followed by more text (appended in place: g++ 12 warns falsely on operator+ of a literal here).
std::string Concat(std::string head, const std::string& tail) {
    // head is the function's own copy, so appending to it leaves the caller's string alone.
    head += tail;
    return head;
}

}  // namespace

void SDKManager::OnCreate() {
    Object().SetName("SDKManager");
    Claim(this);
}

void SDKManager::OnDestroy() {
    Release(this);
}

std::optional<JavaObject> SDKManager::Activity() { return platform::Platform::Bridge().CurrentActivity(); }

// Returns false without an activity or after a Java exception. In both cases answer keeps its
// previous value, so a caller may read it only after true. Pass null when the result doesn't
// matter.
bool SDKManager::Call(const std::string& method, const std::vector<JavaValue>& args, JavaValue* answer) {
    auto activity = Activity();
    if (!activity) return false;
    try {
        JavaValue value = platform::Platform::Bridge().Call(*activity, method, args);
        if (answer) *answer = std::move(value);
        return true;
    } catch (const platform::JavaException& e) {
        engine::Log::Error("Java call " + method + " failed: " + e.what());
        return false;
    }
}

void SDKManager::OnStart() {
    // Only the component that holds the singleton initialises slots; otherwise a second one would
    // set up the same slots again.
    if (instance != this) return;
    ao = Activity();
    if (!ao) return;
    InitializeChannel(*ao);
    // An unknown channel has no slots initialised, so no early banner is started for it.
    if (KnownChannel()) StartCoroutine(DelayedBanner());
}

void SDKManager::InitializeChannel(JavaObject activity) {
    if (channel == "OPPO") {
        engine::Log::Debug("OPPO初始化广告ID");
        ads = ids.oppoNativeInterstitials;
        InitializeAds("UInitNativeBanner", activity, ids.oppoNativeBanner.adId, ids.oppoNativeBanner.openId, 1, 2);
        // The four ids share one open id. They are copied into a vector because InitializeAds2
        // takes its list in that form.
        InitializeAds2("UInitMultipleNativeInterstitialAd", activity, {ads.begin(), ads.end()},
                       ids.oppoNativeInterstitialOpenId, 11111, 2);
        // kRewardSlot goes out here as the slot number, and OnAdClick and OnShowMsg look for the
        // same number in incoming messages. Each channel's rewarded video has to use it, or its
        // clicks would grant nothing.
        InitializeAds("UInitReward", activity, ids.oppoReward.adId, ids.oppoReward.openId, kRewardSlot, 2);
    } else if (channel == "VIVO") {
        engine::Log::Debug("VIVO初始化广告ID");
        InitializeAds("UInitBanner", activity, ids.vivoBanner.adId, ids.vivoBanner.openId, 1, 2);
        // Both interstitials use the same Java method and are told apart by their slot numbers,
        // 11111 and 11112.
        InitializeAds("UInitInterstitialAd", activity, ids.vivoInterstitial.adId, ids.vivoInterstitial.openId, 11111, 2);
        InitializeAds("UInitInterstitialAd", activity, ids.vivoInterstitial2.adId, ids.vivoInterstitial2.openId, 11112, 2);
        InitializeAds("UInitReward", activity, ids.vivoReward.adId, ids.vivoReward.openId, kRewardSlot, 2);
    } else if (channel == "TOUTIAO") {
        engine::Log::Debug("TOUTIAO 开始加载广告");
        InitializeAds("UInitBanner", activity, ids.toutiaoBanner, ids.toutiaoBanner, 1, 2);
        InitializeAds("UInitInterstitialAd", activity, ids.toutiaoInterstitial, ids.toutiaoInterstitial, 10001, 2);
        InitializeAds("UInitFullScreenVideo", activity, ids.toutiaoFullScreenVideo, ids.toutiaoFullScreenVideo, 11111, 2);
        InitializeAds("UInitReward", activity, ids.toutiaoReward, ids.toutiaoReward, kRewardSlot, 2);
    } else {
        engine::Log::Debug("OTHER");
    }
}

engine::Task SDKManager::DelayedBanner() {
    engine::Log::Debug("走到了延迟");
    co_await engine::WaitSeconds{5};
    engine::Log::Debug("走到了延迟成功开始展示把");
    AdShowRequest_Zarnik(1, 11);
}

void SDKManager::OnUpdate() {
    timerBanner += engine::Time::Delta();
    // The timer restarts from zero instead of keeping the overshoot, so the gap is the first frame
    // past 20 s: at 20.03 s the banner is requested and the 0.03 s is dropped.
    if (timerBanner > kBannerPeriod) {
        AdShowRequest_Zarnik(1, 11);
        timerBanner = 0;
        engine::Log::Debug("20s展示一次BANNER");
    }
}

void SDKManager::InitializeAds(const std::string& Method, JavaObject activity, const std::string& adId,
                               const std::string& openId, int gravity, int limit) {
    Call(Method, {activity, adId, openId, gravity, limit});
}

void SDKManager::InitializeAds2(const std::string& Method, JavaObject activity, const std::vector<std::string>& adIds,
                                const std::string& openId, int gravity, int limit) {
    Call(Method, {activity, adIds, openId, gravity, limit});
}

// Type picks the Java method. ID is passed on for types 3 to 7 and ignored for the banner types 1
// and 2; other types are logged and do nothing.
void SDKManager::AdShowRequest_Zarnik(unsigned short Type, int ID) {
    engine::Log::Debug(Concat("ShowType======>>>>>>", std::to_string(Type)));
    if (!Activity()) return;
    switch (Type) {
        // OPPO's banner was initialised as a native banner, so it needs the matching show method.
        case 1: Call(channel == "OPPO" ? "UShowNativeBanner" : "UShowBanner", {}); break;
        case 2: Call("UCloseBanner", {}); break;
        case 3:
            engine::Log::Debug("成功这里请求看广告 非huawei");
            Call("UShowInterstitialAd", {ID});
            break;
        case 4: Call("UShowInterstitialAd2", {ID}); break;
        case 5:
            engine::Log::Debug(Concat("执行激励视频：", std::to_string(ID)));
            Call("UShowReward", {ID});
            break;
        case 6:
            engine::Log::Debug(Concat("执行原生插屏 4个对一个openid：", std::to_string(ID)));
            Call("UShowMultipleNativeInterstitialAd", {ID});
            break;
        case 7:
            engine::Log::Debug(Concat("执行全面视频 id::", std::to_string(ID)));
            Call("UShowFullScreenVideo", {ID});
            break;
        default: break;
    }
}

// VIVO is asked through UBackPressed first: a true answer or a failed call ends here, and only
// otherwise does UQuitGame follow. Other channels go straight to UQuitGame.
void SDKManager::Quit_Zarnik() {
    auto activity = Activity();
    if (!activity) return;
    if (channel == "VIVO") {
        JavaValue answer;
        if (!Call("UBackPressed", {*activity}, &answer)) return;
        // An answer that isn't a bool counts as false; the type test comes first because std::get
        // would throw on another type.
        const bool isExit = std::holds_alternative<bool>(answer) && std::get<bool>(answer);
        engine::Log::Debug(std::string("这里是测试代码Quit_Zarnik中isExit的值为：") + (isExit ? "True" : "False"));
        if (isExit) return;
    }
    Call("UQuitGame", {*activity});
}

void SDKManager::ShowV3InterAD() {
    if (Activity()) Call("showAD", {});
}

void SDKManager::ShowV3RewardVideoAD() {
    if (Activity()) Call("showGDTRewardVideo", {});
}

void SDKManager::ClearVideoState() {
    static const std::string kNone = "0";
    videoState = kNone;
}

// True means the method name was recognised, even if the handler then ignored the message text.
bool SDKManager::OnJavaMessage(const std::string& method, const std::string& message) {
    if (instance != this) return false;
    if (method == "onAdReady" || method == "onAdShow" || method == "onAdFailed") {
        engine::Log::Debug(Concat("这里是测试代码", method));
    } else if (method == "onAdClose") {
        engine::Log::Debug("这里是测试代码onAdClose");
        // A click reported after the close finds "0" and grants nothing.
        ClearVideoState();
    } else if (method == "onAdClick") {
        engine::Log::Debug("这里是测试代码onAdClick");
        OnAdClick(message);
    } else if (method == "onShowMsg") {
        engine::Log::Debug("这里是测试代码onShowMsg");
        OnShowMsg(message);
    } else {
        return false;
    }
    return true;
}

void SDKManager::OnAdClick(const std::string& message) {
    if (message != std::to_string(kRewardSlot)) return;
    if (videoState == "1") {
        // The state is cleared before the event fires, so a repeated click can't grant the reward
        // twice and a subscriber that sets a new state doesn't have it wiped.
        ClearVideoState();
        platform::Platform::Bridge().ShowToast("复活成功");
        OnReviveReward.Invoke();
    } else if (videoState == "2") {
        ClearVideoState();
        OnLotteryVideoReward.Invoke();
    } else if (videoState == "3") {
        ClearVideoState();
        OnEndScreenVideoReward.Invoke();
    }
}

void SDKManager::OnShowMsg(const std::string& message) {
    if (!KnownChannel()) {
        engine::Log::Debug(Concat("OTHERFAILED", message));
        return;
    }
    // The text is split at its first underscore: "10000_1" gives slot 10000 and code 1 and shows
    // the toast, while "10000_0" or a text without an underscore does nothing.
    const size_t split = message.find('_');
    if (split == std::string::npos) return;
    if (message.substr(0, split) == std::to_string(kRewardSlot) && message.substr(split + 1) == "1")
        platform::Platform::Bridge().ShowToast("看完视频才可以获得奖励哦");
}

}  // namespace game
