#pragma once
// What a platform answers about the device and the app: identifiers, reachability, OS, model, and the
// app's package id, version name and build number. DeviceInfo forwards to the installed one.
#include <functional>
#include <string>

#include "platform/NetworkReachability.h"

namespace platform {

class DeviceInfoProvider {
public:
    // The answer to an advertising-identifier query: the id (empty when there is none), whether
    // tracking is allowed, and an error text.
    using AdvertisingIdCallback =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    virtual ~DeviceInfoProvider() = default;

    // A stable identifier of this installation.
    virtual std::string DeviceUniqueIdentifier() = 0;
    // Answers once, on the main thread (possibly before returning).
    virtual void RequestAdvertisingIdentifier(AdvertisingIdCallback answer) = 0;
    virtual NetworkReachability InternetReachability() = 0;
    virtual std::string OperatingSystem() = 0;
    virtual std::string DeviceModel() = 0;
    virtual std::string PackageId() = 0;
    virtual std::string AppVersion() = 0;
    virtual int BuildNumber() = 0;
    virtual std::string EngineVersion() = 0;
};

}  // namespace platform
