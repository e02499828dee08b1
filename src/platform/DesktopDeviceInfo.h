#pragma once
// Device and app information on a desktop machine: the install id kept in the stored settings, no
// advertising id, reachability from the routing table, the OS and machine read from the host, and the
// app's identity from the build.
#include <optional>

#include "platform/DeviceInfoProvider.h"

namespace platform {

class DesktopDeviceInfo : public DeviceInfoProvider {
public:
    // Stored-settings key of the install id.
    static constexpr const char* kInstallIdKey = "InstallId";

    std::string DeviceUniqueIdentifier() override;
    void RequestAdvertisingIdentifier(AdvertisingIdCallback answer) override;
    NetworkReachability InternetReachability() override;
    std::string OperatingSystem() override;
    std::string DeviceModel() override;
    std::string PackageId() override;
    std::string AppVersion() override;
    int BuildNumber() override;
    std::string EngineVersion() override;

    // Reachability from the text of /proc/net/route and /proc/net/ipv6_route: reachable through the
    // local network when either has a default route that is up on an interface other than loopback.
    static NetworkReachability ReachabilityFromRoutes(const std::string& ipv4Routes, const std::string& ipv6Routes);

private:
    std::optional<std::string> installId_;  // used when no stored settings are open
};

}  // namespace platform
