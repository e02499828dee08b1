/*
 * Counts an app session at start and again on a return after a long enough pause, and opens social
 * links with a web page as fallback. The pause callback serves both: it stamps the time for the
 * session check and raises the leave flags, which a link coroutine reads one second after opening
 * the app address. Start and pause handling act only for the live instance.
 */
#include "game/social/Utils.h"

#include "engine/core/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace game {

int Utils::SessionCount() {
    if (!engine::StoredSettings::HasInstance()) return 0;
    return engine::StoredSettings::Instance().GetInt(kSessionCountKey, 0);
}

// Stores before raising the event, so a listener that calls SessionCount() reads the new number.
void Utils::SetSessionCount(int value) {
    if (engine::StoredSettings::HasInstance()) engine::StoredSettings::Instance().SetInt(kSessionCountKey, value);
    if (OnSessionCountChanged.Count() > 0) OnSessionCountChanged.Invoke();
}

std::chrono::system_clock::time_point Utils::Now() { return clock ? clock() : std::chrono::system_clock::now(); }

void Utils::OnCreate() {
    if (!Claim(this, true)) return;
}

// The addresses are the live instance's: a later one (the next scene) starts without them.
void Utils::OnDestroy() {
    if (instance != this) return;
    storePageURL.clear();
    storePageURLRate.clear();
    Release(this);
}

void Utils::OnStart() {
    if (instance != this) return;
    const std::string package = platform::DeviceInfo::PackageId();
    storePageURL = "https://play.google.com/store/apps/details?id=" + package;
    storePageURLRate = "market://details?id=" + package;
    started = true;
    SetSessionCount(SessionCount() + 1);
}

void Utils::OnAppPause(bool paused) {
    if (instance != this) return;
    if (paused) {
        pauseTime = Now();
        leftApp = leftApp2 = true;
        return;
    }
    // Without the started check, a resume before OnStart could be measured from the default
    // pauseTime and add a session of its own. A stay of 59 s keeps the session, 60 s begins a new
    // one.
    if (started && Now() - pauseTime >= kNewSessionAfter) SetSessionCount(SessionCount() + 1);
}

void Utils::OpenFacebookPage() {
    if (facebookPageOppening) return;
    StartCoroutine(OpenWithAppFallback(pages.FacebookAppURL(), pages.facebookPageURL, &facebookPageOppening,
                                       &leftApp, true));
}

void Utils::OpenTwitterPage() {
    if (twitterOppening) return;
    StartCoroutine(OpenWithAppFallback(pages.TwitterAppURL(), pages.twitterPageURL, &twitterOppening, &leftApp2,
                                       true));
}

void Utils::OpenInstagramPage() {
    if (instagramPageOpening) return;
    StartCoroutine(OpenWithAppFallback(pages.InstagramAppURL(), pages.instagramPageURL, &instagramPageOpening,
                                       &leftApp2, false));
}

void Utils::OpenYoutubePage() {
    if (youtubePageOpening) return;
    StartCoroutine(OpenWebPage(pages.youtubeChannelURL, &youtubePageOpening));
}

// Both addresses are taken by value because the coroutine still needs them after its caller has
// returned.
engine::Task Utils::OpenWithAppFallback(std::string appURL, std::string webURL, bool* opening, bool* leaveFlag,
                                        bool realTime) {
    *opening = true;
    *leaveFlag = false;
    // The flag is lowered before this call, so a pause caused by the link itself is seen:
    // OnAppPause raises it again and the web page stays closed.
    platform::Platform::Urls().Open(appURL);
    if (realTime)
        co_await engine::WaitRealSeconds{1};
    else
        co_await engine::WaitSeconds{1};
    if (*leaveFlag)
        *leaveFlag = false;
    else
        platform::Platform::Urls().Open(webURL);
    *opening = false;
    co_await engine::NextFrame();
}

engine::Task Utils::OpenWebPage(std::string webURL, bool* opening) {
    *opening = true;
    platform::Platform::Urls().Open(webURL);
    co_await engine::WaitSeconds{1};
    co_await engine::NextFrame();
    *opening = false;
}

}  // namespace game
