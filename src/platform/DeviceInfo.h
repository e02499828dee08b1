#pragma once
// Device and app information as the Android side would report it, answered by the installed
// DeviceInfoProvider (the desktop one unless a test or another platform installs its own).
#include <memory>
#include <string>

#include "platform/DeviceInfoProvider.h"

namespace platform {

class DeviceInfo {
public:
    static std::string DeviceUniqueIdentifier() { return Provider().DeviceUniqueIdentifier(); }
    static void RequestAdvertisingIdentifier(DeviceInfoProvider::AdvertisingIdCallback answer) {
        Provider().RequestAdvertisingIdentifier(std::move(answer));
    }
    static NetworkReachability InternetReachability() { return Provider().InternetReachability(); }
    static std::string OperatingSystem() { return Provider().OperatingSystem(); }
    static std::string Model() { return Provider().DeviceModel(); }
    static std::string PackageId() { return Provider().PackageId(); }
    static std::string AppVersion() { return Provider().AppVersion(); }
    static int BuildNumber() { return Provider().BuildNumber(); }
    static std::string EngineVersion() { return Provider().EngineVersion(); }

    static DeviceInfoProvider& Provider();
    // Replaces the installed provider (nullptr: back to the desktop one); returns the previous one.
    static std::unique_ptr<DeviceInfoProvider> Install(std::unique_ptr<DeviceInfoProvider> provider);
};

}  // namespace platform
