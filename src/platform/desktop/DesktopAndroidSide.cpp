/*
 * Plays the Java side of the game on the desktop: Call looks a method up by name, checks the
 * arguments and runs its entry in the table. The ad methods change state_, which the ad layer
 * draws, and queue messages instead of calling the game directly. Poll is the frame step: it
 * advances the timers, takes the back key, then delivers the messages of earlier frames. Newer
 * methods answer with JSON events and older channel methods with plain numbers; a channelStyle
 * flag kept with the interstitial or video carries that choice through to its close.
 */
#include "platform/desktop/DesktopAndroidSide.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/ConfigSettings.h"
#include "platform/JavaException.h"
#include "platform/desktop/DesktopAdLayer.h"

namespace platform {
namespace {

// Positions of the types inside the JavaValue variant. Call compares them with index(), so they
// must change together with the variant's order.
constexpr int kInt = 2, kString = 3, kStrings = 4, kObject = 5;
// Must equal the number of entries in the ad layer's advert table.
constexpr int kAdvertCount = 4;

// Call has checked count and types before a method runs, so this does not throw for an argument
// declared as kInt.
int IntArg(const std::vector<JavaValue>& args, size_t i) { return std::get<int>(args.at(i)); }

// The text form used in the call record and the error log. Strings are quoted but not escaped.
std::string ValueText(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<std::string>& v) const {
            std::string out = "[";
            // The separator brings the next opening quote along: a and b come out as ["a", "b"].
            for (size_t i = 0; i < v.size(); ++i) out += (i ? ", \"" : "\"") + v[i] + "\"";
            return out + "]";
        }
        std::string operator()(const JavaObject& o) const { return "activity#" + std::to_string(o.id); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// The table's lambdas hold this, so a copied or moved object's table would still act on the
// original.
DesktopAndroidSide::DesktopAndroidSide(Config config) : config_(std::move(config)) { AddMethods(); }

// The layer lives in the scene and can outlast this object; Detach stops it from reading a state
// that is gone.
DesktopAndroidSide::~DesktopAndroidSide() {
    if (layer_) layer_->Detach();
}

// Starts from Config's defaults and overrides them by setting. A fill or video value that is not
// understood is logged and leaves the default in place.
DesktopAndroidSide::Config DesktopAndroidSide::LoadConfig(bool headless) {
    Config config;
    config.channel = ConfigSettings::Get("CATARENA_AD_CHANNEL", "adChannel", config.channel);
    const std::string fill = ConfigSettings::Get("CATARENA_AD_FILL", "adFill", "always");
    if (fill == "always") {
        config.fill = Fill::Always;
    } else if (fill == "never") {
        config.fill = Fill::Never;
    } else {
        char* end = nullptr;
        float rate = std::strtof(fill.c_str(), &end);
        // The whole text has to be a number: "0.5x" stops before its end and an empty text never
        // starts. Writing the range test negated also rejects NaN, for which both comparisons are
        // false.
        if (end == fill.c_str() || *end != '\0' || !(rate >= 0 && rate <= 1)) {
            engine::Log::Error("setting \"adFill\" is not always, never or a rate from 0 to 1: " + fill);
        } else {
            config.fill = Fill::Rate;
            config.fillRate = rate;
        }
    }
    // A headless run has no player to sit through a video, so it defaults to completing at once.
    const std::string video = ConfigSettings::Get("CATARENA_AD_VIDEO", "adVideo", headless ? "complete" : "watch");
    if (video == "watch")
        config.videoMode = VideoMode::Watch;
    else if (video == "complete")
        config.videoMode = VideoMode::Complete;
    else if (video == "close")
        config.videoMode = VideoMode::Close;
    else
        engine::Log::Error("setting \"adVideo\" is not watch, complete or close: " + video);
    return config;
}

// ---------------------------------------------------------------- the method table

void DesktopAndroidSide::Add(const std::string& name, std::vector<int> types,
                             std::function<JavaValue(const std::vector<JavaValue>&)> run) {
    // Adding a name again replaces its entry; there is no overloading by argument types.
    methods_[name] = Method{std::move(types), std::move(run)};
}

void DesktopAndroidSide::AddMethods() {
    AddAdMethods();
    AddChannelMethods();
}

void DesktopAndroidSide::AddAdMethods() {
    // Adapts an action without a result to the table's signature by returning an empty JavaValue.
    auto none = [](auto action) {
        return [action](const std::vector<JavaValue>& args) -> JavaValue {
            action(args);
            return {};
        };
    };
    Add("getChannel", {}, [this](const auto&) -> JavaValue { return config_.channel; });
    // Variants of one request share an action here. The false selects the JSON events over the
    // channel messages.
    for (const char* name : {"showBanner", "showNativeBanner", "showWaterFallBannerAd"})
        Add(name, {kInt}, none([this](const auto& a) { ShowBanner(IntArg(a, 0), false); }));
    // A banner closed by the game just disappears: no onAdClose is posted, and the argument does
    // not matter because there is one banner at most.
    for (const char* name : {"closeBanner", "closeNativeBanner", "closeWaterFallBannerAd"})
        Add(name, {kInt}, none([this](const auto&) { state_.bannerParam.reset(); }));
    for (const char* name : {"showInterstitialAd", "showFullVideo", "showNativeInterstitialAd",
                             "showMultipleNativeInterstitialAd", "showWaterFallInterstitialAd"})
        Add(name, {kInt}, none([this](const auto& a) { ShowInterstitial(IntArg(a, 0), false); }));
    // The splash ad is an ordinary interstitial with param 0, so its events carry the type
    // "interstitial".
    Add("showSplashAd", {}, none([this](const auto&) { ShowInterstitial(0, false); }));
    for (const char* name : {"showRewardVideo", "showWaterFallRewardAd"})
        Add(name, {kInt}, none([this](const auto& a) { ShowVideo(IntArg(a, 0), false); }));
    for (const char* name : {"showNativePatch", "showWaterFallPatchAd"})
        Add(name, {kInt}, none([this](const auto& a) { ShowPatch(IntArg(a, 0)); }));
    for (const char* name : {"closeNativePatch", "closeWaterFallPatchAd"})
        Add(name, {kInt}, none([this](const auto& a) { ClosePatchByGame(IntArg(a, 0)); }));
    Add("showWaterFallFloatIconAd", {kInt}, none([this](const auto& a) {
            if (!Fills()) return PostEvent("onAdFailed", "floatIcon", IntArg(a, 0), "no fill");
            state_.floatIconParam = IntArg(a, 0);
            PostEvent("onAdShow", "floatIcon", IntArg(a, 0));
        }));
    Add("closeWaterFallFloatIconAd", {kInt}, none([this](const auto&) { state_.floatIconParam.reset(); }));
    // Nothing is loaded: the ad is reported ready straight away, with the third argument as its
    // param.
    for (const char* name : {"initWaterFallBannerAd", "initWaterFallPatchAd", "initWaterFallRewardAd",
                             "initWaterFallFloatIconAd", "initWaterFallInterstitialAd"})
        Add(name, {kString, kString, kInt, kInt},
            none([this](const auto& a) { PostEvent("onAdReady", "init", IntArg(a, 2)); }));
    // True while no interstitial is up, whichever number is asked about.
    Add("isInterstitialAdHide", {kInt}, [this](const auto&) -> JavaValue { return !state_.interstitialParam; });
    Add("getWaterFallSetting", {kInt, kInt}, [](const auto& a) -> JavaValue {
        return nlohmann::json{{"param1", IntArg(a, 0)}, {"param2", IntArg(a, 1)}, {"order", "desktop"}}.dump();
    });
    Add("showToast", {kString}, none([this](const auto& a) { ShowToast(std::get<std::string>(a.at(0))); }));
    // Accepted without any effect, though Call still records it.
    Add("jump", {kInt}, none([](const auto&) {}));
    Add("showPrivacyDialog", {kInt}, none([this](const auto&) { ShowToast("隐私政策"); }));
    Add("onQuitGame", {}, none([this](const auto&) { QuitRequested(); }));
    Add("tdEvent", {kString, kString}, none([](const auto&) {}));
}

void DesktopAndroidSide::AddChannelMethods() {
    auto none = [](auto action) {
        return [action](const std::vector<JavaValue>& args) -> JavaValue {
            action(args);
            return {};
        };
    };
    // Set-up calls do nothing here, but they need entries because Call throws for an unknown name.
    for (const char* name : {"UInitBanner", "UInitNativeBanner", "UInitInterstitialAd", "UInitFullScreenVideo",
                             "UInitReward"})
        Add(name, {kObject, kString, kString, kInt, kInt}, none([](const auto&) {}));
    Add("UInitMultipleNativeInterstitialAd", {kObject, kStrings, kString, kInt, kInt}, none([](const auto&) {}));
    // These methods take no argument, so the banner gets the fixed param 1.
    for (const char* name : {"UShowBanner", "UShowNativeBanner"})
        Add(name, {}, none([this](const auto&) { ShowBanner(1, true); }));
    Add("UCloseBanner", {}, none([this](const auto&) { state_.bannerParam.reset(); }));
    for (const char* name : {"UShowInterstitialAd", "UShowInterstitialAd2", "UShowMultipleNativeInterstitialAd",
                             "UShowFullScreenVideo"})
        Add(name, {kInt}, none([this](const auto& a) { ShowInterstitial(IntArg(a, 0), true); }));
    Add("UShowReward", {kInt}, none([this](const auto& a) { ShowVideo(IntArg(a, 0), true); }));
    Add("UBackPressed", {kObject}, [](const auto&) -> JavaValue { return false; });
    // Quits on the first request, unlike onQuitGame. An onQuit handler, when set, replaces the
    // application's own quit.
    Add("UQuitGame", {kObject}, none([this](const auto&) {
            if (onQuit) onQuit();
            else if (auto* app = engine::Application::Current()) app->Quit();
        }));
    Add("showAD", {}, none([this](const auto&) { ShowInterstitial(11111, true); }));
    Add("showGDTRewardVideo", {}, none([this](const auto&) { ShowVideo(10000, true); }));
}

// Gives text such as showToast("hi") or getChannel().
std::string DesktopAndroidSide::Describe(const std::string& method, const std::vector<JavaValue>& args) {
    std::string out = method + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + ValueText(args[i]);
    return out + ")";
}

JavaValue DesktopAndroidSide::Call(const JavaObject& target, const std::string& method,
                                   const std::vector<JavaValue>& args) {
    // The checks run in order, and found is dereferenced only once it is known to be an entry. The
    // sizes are compared before std::equal, since that form reads one declared type per argument.
    auto found = methods_.find(method);
    std::string problem;
    if (!(target == kActivity))
        problem = "no such object";
    else if (found == methods_.end())
        problem = "java.lang.NoSuchMethodError: no method " + method;
    else if (found->second.argumentTypes.size() != args.size() ||
             !std::equal(args.begin(), args.end(), found->second.argumentTypes.begin(),
                         [](const JavaValue& v, int type) { return static_cast<int>(v.index()) == type; }))
        problem = "java.lang.NoSuchMethodError: no method " + method + " with these argument types";
    // A rejected call is logged and thrown, but does not enter calls_.
    if (!problem.empty()) {
        engine::Log::Error(problem + ": " + Describe(method, args));
        throw JavaException(problem);
    }
    // Recorded before the method runs, so a nested call would be listed after the one that caused
    // it.
    calls_.push_back(Describe(method, args));
    return found->second.run(args);
}

// ---------------------------------------------------------------- events and the queue

void DesktopAndroidSide::Post(const std::string& method, const std::string& message) {
    // The frame number keeps the message back until a later frame, so the game is not called from
    // inside its own request.
    queue_.push_back({engine::Time::Frame(), method, message});
}

void DesktopAndroidSide::PostEvent(const std::string& method, const std::string& type, int param,
                                   const std::string& msg) {
    // param travels as text: 3 becomes "3".
    Post(method, nlohmann::json{{"type", type}, {"param", std::to_string(param)}, {"msg", msg}}.dump());
}

void DesktopAndroidSide::Poll(const MessageHandler& handler) {
    // Timers and back key come first. Whatever they post carries the current frame number, so it
    // goes out at a later frame's Poll.
    Advance(engine::Time::RealDelta());
    TakeBackKey();
    if (queue_.empty()) return;
    const int64_t frame = engine::Time::Frame();
    std::vector<Pending> due;
    // Messages of this frame move to the front and stay; older ones move to the back and are due.
    // The partition is stable, so both groups keep posting order: at frame 8, stamps 7, 8, 7
    // deliver the two 7s and keep the 8.
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [frame](const Pending& p) { return p.frame >= frame; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    // The due messages have left queue_ by now, so a handler can make calls that post new ones
    // without disturbing this loop.
    for (const Pending& p : due) handler(kReceiver, p.method, p.message);
}

void DesktopAndroidSide::Advance(float realSeconds) {
    // The time is taken off inside the condition, and the toast goes once nothing is left.
    if (state_.toast && (state_.toast->remaining -= realSeconds) <= 0) state_.toast.reset();
    // Only Watch mode counts down; the other two modes end the video inside ShowVideo.
    if (state_.video && !state_.video->watched && config_.videoMode == VideoMode::Watch) {
        state_.video->remaining = std::max(0.0f, state_.video->remaining - realSeconds);
        // A finished video stays on screen until it is closed.
        if (state_.video->remaining <= 0) FinishVideo();
    }
}

// A full-screen ad is an activity of its own: the back key closes it and never reaches the game.
void DesktopAndroidSide::TakeBackKey() {
    if ((!state_.video && !state_.interstitialParam) || !engine::Input::BackKeyDown()) return;
    // The press may have come from any of these keys, so all three are consumed.
    for (engine::Key key : {engine::Key::Escape, engine::Key::AndroidBack, engine::Key::PadBack})
        engine::Input::ConsumeKeyDown(key);
    // One press closes one ad, the video first when both are open.
    if (state_.video)
        CloseVideo();
    else
        CloseInterstitial();
}

// Decided anew for each request; Rate draws a random number every time.
bool DesktopAndroidSide::Fills() {
    switch (config_.fill) {
        case Fill::Always: return true;
        case Fill::Never: return false;
        case Fill::Rate: return engine::Random::Value() < config_.fillRate;
    }
    return true;
}

// ---------------------------------------------------------------- showing ads

void DesktopAndroidSide::EnsureLayer() {
    // Made on the first need, and again after LayerGone. Without a current scene the state still
    // changes, and a layer made later picks it up in Create.
    if (layer_) return;
    if (engine::Scene* scene = engine::Scene::Current()) layer_ = &DesktopAdLayer::Create(*scene, *this);
}

// The older channel methods report nothing for banners and interstitials being shown; only their
// rewarded videos and closes have messages the game reads.
void DesktopAndroidSide::ShowBanner(int param, bool channelStyle) {
    // Without a fill the state is untouched, so a banner already showing stays.
    if (!Fills()) {
        if (!channelStyle) PostEvent("onAdFailed", "banner", param, "no fill");
        return;
    }
    EnsureLayer();
    state_.bannerParam = param;
    // One counter serves banners, interstitials and patches, so successive fills differ: counts 3,
    // 4, 5 give adverts 3, 0, 1.
    state_.bannerAdvert = nextAdvert_++ % kAdvertCount;
    if (!channelStyle) PostEvent("onAdShow", "banner", param);
}

void DesktopAndroidSide::ShowInterstitial(int param, bool channelStyle) {
    if (!Fills()) {
        if (!channelStyle) PostEvent("onAdFailed", "interstitial", param, "no fill");
        return;
    }
    EnsureLayer();
    state_.interstitialParam = param;
    // Remembered because the close comes later, from a tap or the back key, and must answer in the
    // same style.
    state_.interstitialChannelStyle = channelStyle;
    state_.interstitialAdvert = nextAdvert_++ % kAdvertCount;
    if (!channelStyle) PostEvent("onAdShow", "interstitial", param);
}

void DesktopAndroidSide::ShowVideo(int param, bool channelStyle) {
    if (!Fills()) {
        // A channel-style video does report a missing fill, as the bare number.
        if (!channelStyle) PostEvent("onAdFailed", "reward", param, "no fill");
        else Post("onAdFailed", std::to_string(param));
        return;
    }
    EnsureLayer();
    // The remaining fields take their defaults: five seconds left, not watched.
    state_.video = DesktopAdState::Video{param, channelStyle};
    if (channelStyle) Post("onAdShow", std::to_string(param));
    else PostEvent("onAdShow", "reward", param);
    // Complete mode queues everything in one frame. For a newer call that is onAdShow,
    // onAdComplete and onAdClose with "watched", delivered in this order; Close mode leaves out
    // the middle one and says "closed early".
    if (config_.videoMode == VideoMode::Complete) {
        FinishVideo();
        CloseVideo();
    } else if (config_.videoMode == VideoMode::Close) {
        CloseVideo();
    }
}

void DesktopAndroidSide::FinishVideo() {
    // The watched flag lets the completion messages go out once per video.
    if (!state_.video || state_.video->watched) return;
    state_.video->watched = true;
    state_.video->remaining = 0;
    if (state_.video->channelStyle) {
        // The ending _0 means watched to the end and CloseVideo's _1 closed early: param 7 gives
        // "7_0" here.
        Post("onShowMsg", std::to_string(state_.video->param) + "_0");
        Post("onAdClick", std::to_string(state_.video->param));
    } else {
        PostEvent("onAdComplete", "reward", state_.video->param, "watched");
    }
}

void DesktopAndroidSide::CloseVideo() {
    if (!state_.video) return;
    // Copied before the reset, because the messages below still need its param, style and result.
    DesktopAdState::Video video = *state_.video;
    state_.video.reset();
    if (video.channelStyle) {
        // FinishVideo has already sent _0 for a watched video, so a closed video yields one of the
        // two results, not both.
        if (!video.watched) Post("onShowMsg", std::to_string(video.param) + "_1");
        Post("onAdClose", std::to_string(video.param));
    } else {
        PostEvent("onAdClose", "reward", video.param, video.watched ? "watched" : "closed early");
    }
}

void DesktopAndroidSide::CloseInterstitial() {
    // With nothing open there is no event, so a repeated close reports once.
    if (!state_.interstitialParam) return;
    const int param = *state_.interstitialParam;
    state_.interstitialParam.reset();
    if (state_.interstitialChannelStyle)
        Post("onAdClose", std::to_string(param));
    else
        PostEvent("onAdClose", "interstitial", param);
}

void DesktopAndroidSide::ShowPatch(int param) {
    if (!Fills()) return PostEvent("onAdFailed", "patch", param, "no fill");
    EnsureLayer();
    // Asking again for a placement already showing swaps its advert.
    state_.patches[param] = nextAdvert_++ % kAdvertCount;
    PostEvent("onAdShow", "patch", param);
}

// No event is posted, since the game itself asked for this; an unknown placement is ignored.
void DesktopAndroidSide::ClosePatchByGame(int param) { state_.patches.erase(param); }

void DesktopAndroidSide::ClosePatch(int param) {
    // erase returns 0 when the card is already gone, so a second tap posts nothing.
    if (state_.patches.erase(param) == 0) return;
    PostEvent("onAdClose", "patch", param);
}

void DesktopAndroidSide::ClickBanner() {
    // A click is only reported; the banner stays up.
    if (state_.bannerParam) PostEvent("onAdClick", "banner", *state_.bannerParam);
}

void DesktopAndroidSide::ClickFloatIcon() {
    if (state_.floatIconParam) PostEvent("onAdClick", "floatIcon", *state_.floatIconParam);
}

void DesktopAndroidSide::ShowToast(const std::string& text) {
    engine::Log::Debug("Android toast: " + text);
    EnsureLayer();
    // A new toast replaces the current one and starts with its full time.
    state_.toast = DesktopAdState::Toast{text};
}

void DesktopAndroidSide::QuitRequested() {
    const double now = engine::Time::RealNow();
    // Quitting takes two requests close together. With a cooldown of 2, requests at 10 and 11.5
    // seconds quit, while at 10 and 13 the second just starts a new wait.
    if (now - lastQuitRequest_ <= config_.quitCooldown) {
        engine::Log::Debug("quit asked twice: closing the game");
        if (onQuit) onQuit();
        else if (auto* app = engine::Application::Current()) app->Quit();
        return;
    }
    lastQuitRequest_ = now;
}

void DesktopAndroidSide::HideViews(bool hidden) {
    // Hides the drawing only: state_ is kept, and the timers go on with Poll.
    if (layer_) layer_->Object().SetActive(!hidden);
}

void DesktopAndroidSide::LayerGone(const DesktopAdLayer* layer) {
    // The comparison keeps a late notice from an old layer from clearing the pointer to a newer
    // one.
    if (layer_ == layer) layer_ = nullptr;
}

}  // namespace platform
