/*
 * Answers device questions from the Linux host and from constants set by the build. Reachability,
 * the OS name and the model are worked out anew on each call from uname and from files under
 * /proc, /sys and /etc. The file readers turn an unreadable file into empty text, which their
 * callers treat as no information. Only the install id has lasting state: it lives in the stored
 * settings when those are open, otherwise in a member of this object.
 */
#include "platform/DesktopDeviceInfo.h"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "engine/app/EngineVersion.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace platform {
namespace {

std::string ReadFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    // Streaming to the end needs no file size, which matters because files under /proc report a
    // size of zero.
    text << file.rdbuf();
    return text.str();
}

std::string FirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// A random version-4 UUID: an identifier, so it does not come from the game's seeded generator.
std::string NewInstallId() {
    unsigned char bytes[16];
    // The buffer is uninitialised until this succeeds, so a failure must throw instead of yielding
    // an id made of leftover bytes.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the install id");
    // The high four bits become the version, 4: 0xab turns into 0x4b.
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    // The top two bits become the UUID variant, binary 10: 0xff turns into 0xbf.
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give the usual 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += kHex[bytes[i] >> 4];
        id += kHex[bytes[i] & 15];
    }
    return id;
}

std::string OsReleaseName() {
    std::istringstream lines(ReadFile("/etc/os-release"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // The length check keeps a lone quote from matching as both the opening and the closing
        // one, which would make size() - 2 wrap around.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

}  // namespace

std::string DesktopDeviceInfo::DeviceUniqueIdentifier() {
    if (!engine::StoredSettings::HasInstance()) {
        // Without stored settings the id is made once and kept in this object, so repeated calls
        // agree but a new process gets another id.
        if (!installId_) installId_ = NewInstallId();
        return *installId_;
    }
    auto& settings = engine::StoredSettings::Instance();
    std::string id = settings.GetString(kInstallIdKey);
    if (id.empty()) {
        id = NewInstallId();
        try {
            settings.SetString(kInstallIdKey, id);
        } catch (const std::exception& e) {
            // A failed write is only logged; the caller still receives the new id.
            engine::Log::Error(std::string("The install id could not be stored: ") + e.what());
        }
    }
    return id;
}

void DesktopDeviceInfo::RequestAdvertisingIdentifier(AdvertisingIdCallback answer) {
    // The answer arrives before this method returns. The check is needed because calling an empty
    // std::function throws.
    if (answer) answer("", false, "");  // desktops have no advertising id
}

NetworkReachability DesktopDeviceInfo::ReachabilityFromRoutes(const std::string& ipv4Routes,
                                                              const std::string& ipv6Routes) {
    constexpr unsigned kRouteUp = 0x1;
    std::istringstream v4(ipv4Routes);
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        // Flags are hexadecimal text with the lowest bit meaning up. A row "eth0 00000000 ...
        // 0003" counts, since 3 & 1 is 1; the same row with flags 0002 does not.
        if (iface != "lo" && destination == "00000000" && (std::stoul(flags, nullptr, 16) & kRouteUp))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    // The IPv6 table has no header line, so reading starts with the first row. The interface name
    // comes last here, which is why all ten columns have to be read.
    std::istringstream v6(ipv6Routes);
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >> flags >>
              iface))
            continue;
        // The prefix length must be zero too, since an all-zero destination with a longer prefix
        // is a narrower route and not the default one.
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') &&
            (std::stoul(flags, nullptr, 16) & kRouteUp))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability DesktopDeviceInfo::InternetReachability() {
    return ReachabilityFromRoutes(ReadFile("/proc/net/route"), ReadFile("/proc/net/ipv6_route"));
}

std::string DesktopDeviceInfo::OperatingSystem() {
    utsname info{};
    const std::string kernel = uname(&info) == 0 ? std::string(info.sysname) + " " + info.release : "Linux";
    const std::string distribution = OsReleaseName();
    // With both parts known the result reads like "Distro 1.2 (Linux 6.1.0)".
    return distribution.empty() ? kernel : distribution + " (" + kernel + ")";
}

std::string DesktopDeviceInfo::DeviceModel() {
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // The space is added only when a vendor was read, so either part can stand alone. With
    // neither, the result is built from the machine type, for example "desktop x86_64".
    if (!product.empty()) model += (model.empty() ? "" : " ") + product;
    if (!model.empty()) return model;
    utsname info{};
    return uname(&info) == 0 ? std::string("desktop ") + info.machine : "desktop";
}

std::string DesktopDeviceInfo::PackageId() { return ARENA_PACKAGE_ID; }
std::string DesktopDeviceInfo::AppVersion() { return ARENA_VERSION_NAME; }
int DesktopDeviceInfo::BuildNumber() { return ARENA_BUILD_NUMBER; }
std::string DesktopDeviceInfo::EngineVersion() { return engine::EngineVersion::Text(); }

}  // namespace platform
