#include "platform/DeviceInfo.h"

#include <sys/utsname.h>

namespace platform {

std::string DeviceInfo::OperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

std::string DeviceInfo::Model() {
    utsname info{};
    if (uname(&info) != 0) return "desktop";
    return std::string("desktop ") + info.machine;
}

}  // namespace platform
