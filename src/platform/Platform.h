#pragma once
// The one place the game reaches the outside world through. Each service is an interface; the program
// installs the desktop stand-ins at start-up (InstallDesktop), an Android build would install its JNI
// implementations instead, and tests install fakes. Before anything is installed every service is a
// quiet stand-in that logs and refuses: no Android activity, no app to open addresses with.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class UrlOpener;
class JavaBridge;
class PlayerService;
class ShareSheet;
class PushService;
class DesktopAndroidSide;

class Platform {
public:
    static UrlOpener& Urls();
    static JavaBridge& Bridge();
    static PlayerService& Players();
    static ShareSheet& Share();
    static PushService& Push();

    // Each setter returns the service it replaced (nullptr: the quiet stand-in) so a test can put it back.
    static std::unique_ptr<UrlOpener> SetUrls(std::unique_ptr<UrlOpener> opener);
    static std::unique_ptr<JavaBridge> SetBridge(std::unique_ptr<JavaBridge> bridge);
    static std::unique_ptr<PlayerService> SetPlayers(std::unique_ptr<PlayerService> players);
    static std::unique_ptr<ShareSheet> SetShare(std::unique_ptr<ShareSheet> share);
    static std::unique_ptr<PushService> SetPush(std::unique_ptr<PushService> push);

    // The desktop implementations of every service; headless runs finish rewarded videos at once.
    // `notifications` arrive as push notifications at start (the --notify option).
    static void InstallDesktop(bool headless, std::vector<std::string> notifications = {});
    // Back to the quiet stand-ins.
    static void Reset();
    // The desktop Android side when it is the installed bridge, else nullptr.
    static DesktopAndroidSide* DesktopAndroid();

    // Hides the views the platform draws over the game (the desktop's ads and toast) while the game
    // reads its own frame back, as a phone's native views are not part of the game's picture.
    static void HideNativeViews(bool hidden);

    // Once per frame (the platform pump): services that deliver on their own (player service, push).
    static void PollServices();
};

}  // namespace platform
