#pragma once
// Device and app information as the Android side would report it; on the desktop, read from the host.
#include <string>

namespace platform {

class DeviceInfo {
public:
    static std::string OperatingSystem();
    static std::string Model();
    static std::string PackageId() { return "com.studio.catarena"; }
    static std::string AppVersion() { return "0.1.0"; }
};

}  // namespace platform
