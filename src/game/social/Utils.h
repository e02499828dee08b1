#pragma once
// App utilities: counts app sessions in the stored settings (a session starts with the app and again
// after at least 60 s in the background) and tells listeners; builds the store and rating addresses;
// opens the maker's social pages, the social app first and the web page when no app took the link.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/match/GameActionEvent.h"
#include "game/social/SocialPages.h"

namespace game {

class Utils : public engine::Component, public engine::SceneSingleton<Utils> {
public:
    using SessionEvent = GameActionEvent;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kSessionCountKey = "AppSessionCount";
    static constexpr std::chrono::seconds kNewSessionAfter{60};

    // Raised whenever the session count is stored.
    static inline SessionEvent OnSessionCountChanged;
    static constinit inline Utils*& instance = engine::SceneSingleton<Utils>::instance_;
    // The local clock the background stay is measured with; empty: the system clock (tests set one).
    static inline Clock clock;

    // The stored "AppSessionCount" (0 when absent); setting stores it and raises OnSessionCountChanged.
    static int SessionCount();
    static void SetSessionCount(int value);
    // Empty until the first frame of the live Utils has run, and again once it is gone.
    static const std::string& StorePageURL() { return storePageURL; }
    static const std::string& StorePageURLRate() { return storePageURLRate; }

    SocialPages pages;  // set by the scene assembly from the settings
    std::chrono::system_clock::time_point pauseTime{};
    bool leftApp = false, leftApp2 = false;
    bool facebookPageOppening = false, twitterOppening = false, youtubePageOpening = false,
         instagramPageOpening = false;
    bool started = false;

    void OpenFacebookPage();
    void OpenTwitterPage();
    void OpenYoutubePage();
    void OpenInstagramPage();

    void OnCreate() override;
    void OnStart() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    static std::chrono::system_clock::time_point Now();
    engine::Task OpenWithAppFallback(std::string appURL, std::string webURL, bool* opening, bool* leaveFlag,
                                     bool realTime);
    engine::Task OpenWebPage(std::string webURL, bool* opening);

    static inline std::string storePageURL;
    static inline std::string storePageURLRate;
};

}  // namespace game
