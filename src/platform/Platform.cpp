#include "platform/Platform.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/UrlOpener.h"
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

struct Installed {
    std::unique_ptr<UrlOpener> urls;
};

Installed& Services() {
    static Installed installed;
    return installed;
}

template <class T>
T& OrStandIn(std::unique_ptr<T>& slot, T& standIn) {
    return slot ? *slot : standIn;
}

}  // namespace

UrlOpener& Platform::Urls() {
    static NoUrlOpener none;
    return OrStandIn<UrlOpener>(Services().urls, none);
}

std::unique_ptr<UrlOpener> Platform::SetUrls(std::unique_ptr<UrlOpener> opener) {
    return std::exchange(Services().urls, std::move(opener));
}

void Platform::InstallDesktop() { SetUrls(std::make_unique<XdgUrlOpener>()); }

void Platform::Reset() { Services() = Installed{}; }

}  // namespace platform
