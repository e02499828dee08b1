/*
 * Sends ad requests to the Java activity and turns its event messages back into callbacks. A
 * request stores its callback under the placement number, then goes through RequestAds to the Java
 * method name and on to CallActivity. Answers enter through OnJavaMessage, where Placement reads
 * the number that finds the stored callback again. The callback maps are the link between the two
 * halves, so a request and its event must carry the same number. OnStart has to run first, because
 * until then isEditor keeps requests from leaving.
 */
#include "game/ads/AdsMgr.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/StoredSettings.h"
#include "game/ads/CallBackJson.h"
#include "platform/JavaBridge.h"
#include "platform/JavaException.h"
#include "platform/Platform.h"

namespace game {

using platform::JavaValue;

// ---------------------------------------------------------------- life

void AdsMgr::OnCreate() {
    // A manager whose claim fails returns before taking the object name that the Java messages are
    // addressed to.
    if (!Claim(this, true)) return;
    Object().SetName(kObjectName);
}

void AdsMgr::OnDestroy() {
    Release(this);
}

void AdsMgr::OnStart() {
    // A manager that is not the registered instance stays in editor mode, so its OnUpdate may
    // still count but RequestAds sends nothing.
    if (ins != this) return;
    isEditor = false;
    ao = platform::Platform::Bridge().CurrentActivity();
    JavaValue answer = CallActivity("getChannel");
    // CallActivity gives an empty value on failure, so channel then keeps its empty default and
    // the waterfall setup is skipped.
    if (auto* name = std::get_if<std::string>(&answer)) channel = *name;
    if (channel == "xiaomi") InitializeWaterFall();
    // The setup calls above run first; the first banner and float icon requests follow three
    // seconds later.
    StartCoroutine(CorAction([this] { FloatIconStep(); }, 3));
    if (isClearData && engine::StoredSettings::HasInstance()) engine::StoredSettings::Instance().DeleteAll();
}

void AdsMgr::InitializeWaterFall() {
    InitializeAds("initWaterFallBannerAd", "Banner1", bannerOpenId, m_BannerAdParam, -1);
    // The four patch placements share one ad id and differ only in the number, 10001 to 10004,
    // which is what tells their close events apart.
    for (int param : {m_PatchAdParam1, m_PatchAdParam2, m_PatchAdParam3, m_PatchAdParam4})
        InitializeAds("initWaterFallPatchAd", "Patch1", "", param, -1);
    InitializeAds("initWaterFallRewardAd", "RewardVideo1", "", m_RewardVideoAdParam, -1);
    InitializeAds("initWaterFallFloatIconAd", "Float", "", m_FloatIconAdParam, -1);
    InitializeAds("initWaterFallInterstitialAd", "Insert1", "", m_InterstitialAdParam, -1);
}

// Switches off the banner timer, which is on by default, and requests the banner once.
// OnUpdateBannerPaused(false, ...) starts the timer again.
void AdsMgr::FloatIconStep() {
    isRefreshBanner = false;
    bannerRefreshCurTime = 0;
    RequestAds(AdsType::ShowWaterFallBanner, m_BannerAdParam);
    RequestAds(AdsType::ShowWaterFallFloatIconAd, m_FloatIconAdParam);
    JavaValue hidden = CallActivity("isInterstitialAdHide", {m_InterstitialAdParam});
    if (auto* b = std::get_if<bool>(&hidden)) engine::Log::Debug(std::string("isInterstitialAdHide: ") + (*b ? "true" : "false"));
}

void AdsMgr::OnUpdate() {
    // Checked before the early return below, so the back key works while the banner timer is off.
    if (isUpdateToQuit && engine::Input::BackKeyDown()) Quit();
    if (!isRefreshBanner) return;
    bannerRefreshCurTime += engine::Time::Delta();
    // The excess is dropped: with a limit of 15, a count of 14.9 plus a 0.3 second frame fires
    // once and restarts at 0, not 0.2. A long frame therefore gives one request, not several.
    if (bannerRefreshCurTime >= bannerRefreshMaxTime) {
        bannerRefreshCurTime = 0;
        RequestAds(AdsType::ShowWaterFallBanner, m_BannerAdParam);
    }
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the wait.
engine::Task AdsMgr::CorAction(Callback action, float time) {
    co_await engine::WaitSeconds{time};
    if (action) action();
}

// ---------------------------------------------------------------- requests

JavaValue AdsMgr::CallActivity(const std::string& method, const std::vector<JavaValue>& args) {
    if (!ao) {
        engine::Log::Debug("no Android activity: " + method + " not called");
        return {};
    }
    // Only a JavaException becomes an empty result; other exceptions pass on to the caller.
    try {
        return platform::Platform::Bridge().Call(*ao, method, args);
    } catch (const platform::JavaException& e) {
        engine::Log::Error("Java call " + method + " failed: " + e.what());
        return {};
    }
}

void AdsMgr::RequestAds(AdsType Type, int param) {
    // Logged before the checks, so requests held back in editor mode show up too.
    engine::Log::Error("OnAdRequest------Type: " + AdsTypeName(Type) + " Param: " + std::to_string(param));
    if (isEditor || !ao) return;
    const std::string method = AdsTypeMethod(Type);
    // Null and values outside the enum have no method name and end here.
    if (method.empty()) return;
    if (Type == AdsType::ShowSplashAd)
        CallActivity(method);
    else
        CallActivity(method, {param});
}

void AdsMgr::RequestRewardVideoAd(Callback onCompleteCallBack) {
    engine::Log::Debug("WD+观看激励视频");
    if (!isEditor) {
        // Registered before the request goes out, so an event that comes back at once finds it. A
        // newer request for the same placement replaces the older callback.
        onAdCompleteDic[m_RewardVideoAdParam] = std::move(onCompleteCallBack);
        RequestAds(AdsType::ShowWaterFallReward, m_RewardVideoAdParam);
        return;
    }
    if (onCompleteCallBack) {
        onCompleteCallBack();
        engine::Log::Debug("WD+激励视频关闭");
    }
}

void AdsMgr::RequestNativeInterstitialAd(Callback onCloseCallBack) {
    engine::Log::Debug("显示插屏");
    if (!isEditor) {
        // Interstitial and patch ads share this map, so their placement numbers must not overlap;
        // the defaults are 16 and 10001 to 10004.
        onAdCloseDic[m_InterstitialAdParam] = std::move(onCloseCallBack);
        RequestAds(AdsType::ShowWaterFallInterstitialAd, m_InterstitialAdParam);
        return;
    }
    if (onCloseCallBack) onCloseCallBack();
}

void AdsMgr::RequestWaterFallPatchAd(int param, Callback onCloseCallBack) {
    engine::Log::Debug("显示贴片" + std::to_string(param));
    if (!isEditor) {
        // Called without a callback, this stores an empty function, which clears an earlier
        // registration; onAdClose skips empty ones.
        onAdCloseDic[param] = std::move(onCloseCallBack);
        RequestAds(AdsType::ShowWaterFallPatch, param);
        return;
    }
    if (onCloseCallBack) onCloseCallBack();
}

// Leaves the registered close callback in place: it runs when an onAdClose message arrives, not
// here.
void AdsMgr::ClosePatchAd(int param) {
    engine::Log::Debug("关闭贴片" + std::to_string(param));
    RequestAds(AdsType::CloseWaterFallPatch, param);
}

void AdsMgr::OnUpdateBannerPaused(bool pause, int param) {
    // Kept as a member because the timer in OnUpdate repeats the request with this placement.
    m_BannerAdParam = param;
    isRefreshBanner = !pause;
    bannerRefreshCurTime = 0;
    RequestAds(AdsType::ShowWaterFallBanner, param);
}

// ---------------------------------------------------------------- thin calls

void AdsMgr::ShowToast(const std::string& str) { CallActivity("showToast", {str}); }

void AdsMgr::Jump(int type) { CallActivity("jump", {type}); }

void AdsMgr::ShowPrivacyDialog(int type) {
    engine::Log::Debug("隐私政策" + std::to_string(type));
    if (!isEditor) CallActivity("showPrivacyDialog", {type});
}

void AdsMgr::Quit() {
    if (isEditor) engine::Log::Error(std::string("onQuitGame===>>>") + (isQuitByPlatform ? "True" : "False"));
    // The quitApp hook takes precedence over the running application; with neither, nothing
    // happens.
    if (!isQuitByPlatform) {
        if (quitApp)
            quitApp();
        else if (auto* app = engine::Application::Current())
            app->Quit();
        return;
    }
    CallActivity("onQuitGame");
}

void AdsMgr::ReportChannelEvent(ChannelEventType type, const std::string& desc) {
    // The first entry with the type wins, and a type without an entry sends nothing.
    for (const ChannelEventItem& item : channelEventItems)
        if (item.type == type) {
            CallActivity("tdEvent", {item.evtId, desc});
            return;
        }
}

void AdsMgr::ReportChannelEvent(ChannelEventType type) { ReportChannelEvent(type, "1:1"); }

// A failed call and an answer that is not text both give an empty string, so callers cannot tell
// them from an empty setting.
std::string AdsMgr::getWaterFallSetting(int param1, int param2) {
    JavaValue answer = CallActivity("getWaterFallSetting", {param1, param2});
    auto* text = std::get_if<std::string>(&answer);
    return text ? *text : "";
}

void AdsMgr::InitializeAds(const std::string& Method, const std::string& adId, const std::string& openId, int param,
                           int limit) {
    CallActivity(Method, {adId, openId, param, limit});
}

void AdsMgr::InitializeAds(const std::string& Method, const std::vector<std::string>& adIds,
                           const std::string& openId, int param, int limit) {
    // The whole list travels as one argument, so the Java method gets four arguments here as well.
    CallActivity(Method, {adIds, openId, param, limit});
}

// ---------------------------------------------------------------- event messages

std::optional<int> AdsMgr::Placement(const std::string& callback, const std::string& message, std::string* paramText) {
    engine::Log::Debug(callback + ": " + message);
    std::string error;
    auto parsed = CallBackJson::Parse(message, &error);
    if (!parsed) {
        engine::Log::Error(callback + " message dropped (" + error + "): " + message);
        return std::nullopt;
    }
    // The JSON can be valid and still fail here: param "101" gives 101, while "101x" is dropped.
    auto placement = parsed->Placement();
    if (!placement) {
        engine::Log::Error(callback + " message dropped (param is not a decimal number): " + message);
        return std::nullopt;
    }
    if (paramText) *paramText = parsed->param;
    return placement;
}

void AdsMgr::onAdReady(const std::string& message) { Placement("onAdReady", message); }

// Runs each registration at most once: a second close message for the placement finds an empty
// function and returns.
void AdsMgr::onAdClose(const std::string& message) {
    auto key = Placement("onAdClose", message);
    if (!key) return;
    auto found = onAdCloseDic.find(*key);
    if (found == onAdCloseDic.end() || !found->second) return;
    // Taken out before it runs, so a close callback that asks for the next ad keeps that registration.
    Callback callback = std::exchange(found->second, nullptr);
    callback();
}

void AdsMgr::onAdShow(const std::string& message) {
    auto key = Placement("onAdShow", message);
    if (!key) return;
    auto found = onAdShowDic.find(*key);
    if (found == onAdShowDic.end() || !found->second) return;
    // Runs a copy, so the callback may replace its own entry; the entry stays for later show
    // events.
    Callback callback = found->second;
    callback();
}

void AdsMgr::onAdFailed(const std::string& message) {
    std::string param;
    auto key = Placement("onAdFailed", message, &param);
    if (!key) return;
    // Comes before the callback lookup, so the toast for the reward placement appears even when no
    // failure callback is registered.
    if (param == std::to_string(m_RewardVideoAdParam)) ShowToast(kNoAdToast);
    auto found = onAdFailedDic.find(*key);
    if (found == onAdFailedDic.end() || !found->second) return;
    Callback callback = found->second;
    callback();
}

void AdsMgr::onAdClick(const std::string& message) { Placement("onAdClick", message); }

void AdsMgr::onAdComplete(const std::string& message) {
    auto key = Placement("onAdComplete", message);
    if (!key) return;
    // Parsed a second time only to log the fields, since Placement hands back just the number.
    if (auto parsed = CallBackJson::Parse(message)) {
        engine::Log::Debug("WD :" + parsed->type);
        engine::Log::Debug("WD :" + parsed->param);
        engine::Log::Debug("WD :" + parsed->msg);
    }
    auto found = onAdCompleteDic.find(*key);
    if (found == onAdCompleteDic.end() || !found->second) return;
    // A copy runs, so a reward that asks for the next video may replace its own entry safely.
    Callback callback = found->second;
    callback();
}

// The result says whether the method name is one of the six events, so it is true even when the
// message itself was dropped as unreadable.
bool AdsMgr::OnJavaMessage(const std::string& method, const std::string& message) {
    if (ins != this) return false;
    if (method == "onAdReady") onAdReady(message);
    else if (method == "onAdClose") onAdClose(message);
    else if (method == "onAdShow") onAdShow(message);
    else if (method == "onAdFailed") onAdFailed(message);
    else if (method == "onAdClick") onAdClick(message);
    else if (method == "onAdComplete") onAdComplete(message);
    else return false;
    return true;
}

}  // namespace game
