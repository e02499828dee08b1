#include "platform/Platform.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/JavaBridge.h"
#include "platform/JavaException.h"
#include "platform/PlayerService.h"
#include "platform/PushService.h"
#include "platform/ConfigSettings.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "platform/desktop/DesktopPushInbox.h"
#include "platform/desktop/DesktopShareSheet.h"
#include "platform/desktop/LocalPlayerService.h"
#include "platform/desktop/XdgUrlOpener.h"

namespace platform {
namespace {

class NoUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        engine::Log::Debug("no way to open addresses here: " + url);
        return false;
    }
};

class NoJavaBridge : public JavaBridge {
public:
    std::optional<JavaObject> CurrentActivity() override { return std::nullopt; }
    // Every call throws here. Callers that check CurrentActivity() first get no activity and have
    // no target to call.
    JavaValue Call(const JavaObject&, const std::string& method, const std::vector<JavaValue>&) override {
        throw JavaException("no Android side for " + method);
    }
    void ShowToast(const std::string& text) override { engine::Log::Debug("toast: " + text); }
    void Poll(const MessageHandler&) override {}
};

// No player service: sign-in is refused (in the next poll), nothing is kept.
class NoPlayerService : public PlayerService {
public:
    bool IsSignedIn() const override { return false; }
    // The answer is queued and not called here, so the caller never sees its callback run inside
    // SignIn. ReportProgress does the same.
    void SignIn(Answer answer) override { pending_.push_back(std::move(answer)); }
    void PostScore(const std::string&, long long) override {}
    std::vector<LeaderboardEntry> Leaderboard(const std::string&) override { return {}; }
    void ReportProgress(const std::string&, double, Answer answer) override { pending_.push_back(std::move(answer)); }
    std::vector<AchievementState> Achievements() override { return {}; }
    void Poll() override {
        // The queue is moved out before any callback runs. A callback may call SignIn again and
        // append to pending_, which would upset a loop over that same vector; its answer waits for
        // the next poll instead.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& answer : due)
            if (answer) answer(false);
    }

private:
    std::vector<Answer> pending_;
};

class NoShareSheet : public ShareSheet {
public:
    std::optional<std::filesystem::path> Share(Target, const std::string& text, const engine::Image*) override {
        engine::Log::Debug("nothing to share with here: " + text);
        return std::nullopt;
    }
    void ShowProgress(const std::string&, const std::string&) override {}
    void HideProgress() override {}
};

class NoPushService : public PushService {
public:
    // Both handlers are dropped, so nothing is delivered, and handlers set here do not carry over
    // to a service installed later.
    void SetHandlers(Handler, Handler) override {}
    void Poll() override {}
};

struct Installed {
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<JavaBridge> bridge;
    std::unique_ptr<PlayerService> players;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<PushService> push;
};

Installed& Services() {
    // Being a function-local static, the record is built on first use, so it is ready even for
    // calls made during static initialisation.
    static Installed installed;
    return installed;
}

}  // namespace

UrlOpener& Platform::Urls() {
    static NoUrlOpener none;
    auto& slot = Services().urls;
    return slot ? *slot : none;
}

JavaBridge& Platform::Bridge() {
    static NoJavaBridge none;
    auto& slot = Services().bridge;
    return slot ? *slot : none;
}

PlayerService& Platform::Players() {
    static NoPlayerService none;
    auto& slot = Services().players;
    return slot ? *slot : none;
}

std::unique_ptr<PlayerService> Platform::SetPlayers(std::unique_ptr<PlayerService> players) {
    // The exchange moves the new service in and returns the old one. A caller that ignores the
    // result destroys the old service at the end of that statement.
    return std::exchange(Services().players, std::move(players));
}

ShareSheet& Platform::Share() {
    static NoShareSheet none;
    auto& slot = Services().share;
    return slot ? *slot : none;
}

std::unique_ptr<ShareSheet> Platform::SetShare(std::unique_ptr<ShareSheet> share) {
    return std::exchange(Services().share, std::move(share));
}

PushService& Platform::Push() {
    static NoPushService none;
    auto& slot = Services().push;
    return slot ? *slot : none;
}

std::unique_ptr<PushService> Platform::SetPush(std::unique_ptr<PushService> push) {
    return std::exchange(Services().push, std::move(push));
}

std::unique_ptr<UrlOpener> Platform::SetUrls(std::unique_ptr<UrlOpener> opener) {
    return std::exchange(Services().urls, std::move(opener));
}

std::unique_ptr<JavaBridge> Platform::SetBridge(std::unique_ptr<JavaBridge> bridge) {
    return std::exchange(Services().bridge, std::move(bridge));
}

// The cast yields nullptr both for an empty slot and for a bridge of another type, so callers need
// only one check.
DesktopAndroidSide* Platform::DesktopAndroid() { return dynamic_cast<DesktopAndroidSide*>(Services().bridge.get()); }

// The values returned by the setters are ignored, so services installed before this call are
// destroyed as each one is replaced.
void Platform::InstallDesktop(bool headless, std::vector<std::string> notifications) {
    SetUrls(std::make_unique<XdgUrlOpener>());
    SetBridge(std::make_unique<DesktopAndroidSide>(DesktopAndroidSide::LoadConfig(headless)));
    SetPlayers(std::make_unique<LocalPlayerService>(LocalPlayerService::FromSettings()));
    SetShare(std::make_unique<DesktopShareSheet>());
    // The inbox folder comes from ConfigSettings, which prefers the running application's data
    // folder, so it can depend on whether the application already exists at this point.
    SetPush(std::make_unique<DesktopPushInbox>(ConfigSettings::DataFolder() / "inbox", std::move(notifications)));
}

// Assigning an empty record destroys the installed services, unlike the setters, which give them
// back.
void Platform::Reset() { Services() = Installed{}; }

void Platform::HideNativeViews(bool hidden) {
    // With another bridge, or none, there is nothing to hide and the call has no effect.
    if (DesktopAndroidSide* side = DesktopAndroid()) side->HideViews(hidden);
}

void Platform::PollServices() {
    Players().Poll();
    Push().Poll();
}

}  // namespace platform
