#pragma once
// The Android side of the app on the desktop, behind the Java bridge. It answers every activity method
// of the ad manager and the channel SDK manager by name and argument types (anything else is a Java
// exception), shows the ads it is asked for through the desktop ad layer, and posts the ad events back
// to the scene object "SDKManager" as a Java side would: queued, delivered by Poll in a later frame.
//
// Fill decides whether a request gets an ad: always, never (every show answers "onAdFailed") or a rate
// drawn from the game's one random generator. The video mode decides what a rewarded video does: the
// player watches it (5 s countdown and a close button; closing early gives no reward), or it completes
// or closes at once through the same events (headless runs and tests). While a video or an interstitial
// covers the game, the back key closes it and does not reach the game.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"
#include "platform/desktop/DesktopAdState.h"

namespace platform {

class DesktopAdLayer;

class DesktopAndroidSide : public JavaBridge {
public:
    static constexpr const char* kReceiver = "SDKManager";
    static constexpr JavaObject kActivity{1};

    enum class Fill { Always, Never, Rate };
    enum class VideoMode { Watch, Complete, Close };

    struct Config {
        std::string channel = "desktop";
        Fill fill = Fill::Always;
        float fillRate = 1;
        VideoMode videoMode = VideoMode::Watch;
        float quitCooldown = 2;  // a second quit request within this many real seconds closes the game
    };

    explicit DesktopAndroidSide(Config config);
    ~DesktopAndroidSide() override;

    // The configuration from the settings: "adChannel", "adFill" ("always", "never" or a rate 0..1) and
    // "adVideo" ("watch", "complete", "close"; headless runs default to "complete").
    static Config LoadConfig(bool headless);

    std::optional<JavaObject> CurrentActivity() override { return kActivity; }
    JavaValue Call(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args) override;
    void ShowToast(const std::string& text) override;
    void Poll(const MessageHandler& handler) override;

    // What the player does with the ads on screen (the layer's buttons call these; so do tests).
    void FinishVideo();         // the countdown ran out: the reward events
    void CloseVideo();          // the close button: no reward unless it was watched to the end
    void CloseInterstitial();
    void ClosePatch(int param);
    void ClickBanner();
    void ClickFloatIcon();

    const DesktopAdState& State() const { return state_; }
    Config& Settings() { return config_; }
    // Every call made so far as "method(arg, ...)" (for logs and tests).
    const std::vector<std::string>& Calls() const { return calls_; }
    // Takes the drawn ads out of the picture (and puts them back).
    void HideViews(bool hidden);
    // Lets the layer know it is gone (its scene ended).
    void LayerGone(const DesktopAdLayer* layer);
    // Called when the game is to close (the second quit request); default: the running application quits.
    std::function<void()> onQuit;

private:
    struct Method {
        std::vector<int> argumentTypes;  // JavaValue indexes
        std::function<JavaValue(const std::vector<JavaValue>&)> run;
    };
    void AddMethods();
    void AddAdMethods();
    void AddChannelMethods();
    void Add(const std::string& name, std::vector<int> types, std::function<JavaValue(const std::vector<JavaValue>&)> run);

    void Post(const std::string& method, const std::string& message);
    void PostEvent(const std::string& method, const std::string& type, int param, const std::string& msg = "");
    bool Fills();
    void ShowBanner(int param, bool channelStyle);
    void ShowInterstitial(int param, bool channelStyle);
    void ShowVideo(int param, bool channelStyle);
    void ShowPatch(int param);
    void ClosePatchByGame(int param);
    void QuitRequested();
    void TakeBackKey();
    void Advance(float realSeconds);
    void EnsureLayer();
    static std::string Describe(const std::string& method, const std::vector<JavaValue>& args);

    struct Pending {
        int64_t frame;
        std::string method, message;
    };

    Config config_;
    std::map<std::string, Method> methods_;
    std::vector<Pending> queue_;
    std::vector<std::string> calls_;
    DesktopAdState state_;
    DesktopAdLayer* layer_ = nullptr;
    int nextAdvert_ = 0;
    double lastQuitRequest_ = -1e9;
};

}  // namespace platform
