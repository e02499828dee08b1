/*
 * Swaps the installed device info provider for one with fixed answers while a ScopedDeviceInfo
 * lives, and puts the previous one back when it ends. Network reachability is the one answer a
 * test can change on the way, through a value that the scope and the fake share.
 */
#pragma once
// Fixed device answers for tests, installed for the lifetime of a scope.
#include <memory>
#include <string>

#include "platform/DeviceInfo.h"

class FakeDeviceInfo : public platform::DeviceInfoProvider {
public:
    std::string DeviceUniqueIdentifier() override { return "device-under-test"; }
    void RequestAdvertisingIdentifier(AdvertisingIdCallback answer) override {
        // Answers before the request returns, with an empty identifier, and leaves out the call
        // when the callback is empty.
        if (answer) answer("", false, "");
    }
    platform::NetworkReachability InternetReachability() override { return *reachability; }
    std::string OperatingSystem() override { return "TestOS 1.0"; }
    std::string DeviceModel() override { return "Test Device"; }
    std::string PackageId() override { return "com.studio.catarena"; }
    std::string AppVersion() override { return "0.1.0"; }
    int BuildNumber() override { return 7; }
    std::string EngineVersion() override { return "test-engine"; }

    std::shared_ptr<platform::NetworkReachability> reachability =
        std::make_shared<platform::NetworkReachability>(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
};

class ScopedDeviceInfo {
public:
    ScopedDeviceInfo() {
        auto fake = std::make_unique<FakeDeviceInfo>();
        // Taken before the move, after which the local pointer is null and the fake can no longer
        // be reached through it.
        reachability_ = fake->reachability;
        previous_ = platform::DeviceInfo::Install(std::move(fake));
    }
    ~ScopedDeviceInfo() { platform::DeviceInfo::Install(std::move(previous_)); }
    void SetReachability(platform::NetworkReachability r) { *reachability_ = r; }

private:
    std::shared_ptr<platform::NetworkReachability> reachability_;
    std::unique_ptr<platform::DeviceInfoProvider> previous_;
};
