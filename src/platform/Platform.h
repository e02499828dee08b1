#pragma once
// The one place the game reaches the outside world through. Each service is an interface; the program
// installs the desktop stand-ins at start-up (InstallDesktop), an Android build would install its JNI
// implementations instead, and tests install fakes. Before anything is installed every service is a
// quiet stand-in that logs and refuses.
#include <memory>

namespace platform {

class UrlOpener;

class Platform {
public:
    static UrlOpener& Urls();
    // Each setter returns the service it replaced (nullptr: the quiet stand-in) so a test can put it back.
    static std::unique_ptr<UrlOpener> SetUrls(std::unique_ptr<UrlOpener> opener);

    // The desktop implementations of every service.
    static void InstallDesktop();
    // Back to the quiet stand-ins.
    static void Reset();
};

}  // namespace platform
