/*
 * Owns the single installed provider and creates the desktop one on first use, or again after
 * nullptr was installed.
 */
#include "platform/DeviceInfo.h"

#include "platform/DesktopDeviceInfo.h"

namespace platform {
namespace {
std::unique_ptr<DeviceInfoProvider>& Installed() {
    static std::unique_ptr<DeviceInfoProvider> installed;
    return installed;
}
}  // namespace

DeviceInfoProvider& DeviceInfo::Provider() {
    auto& installed = Installed();
    if (!installed) installed = std::make_unique<DesktopDeviceInfo>();
    return *installed;
}

std::unique_ptr<DeviceInfoProvider> DeviceInfo::Install(std::unique_ptr<DeviceInfoProvider> provider) {
    // The old provider goes to the caller, whose handling of it decides how long earlier
    // Provider() references stay valid.
    auto previous = std::move(Installed());
    Installed() = std::move(provider);
    return previous;
}

}  // namespace platform
