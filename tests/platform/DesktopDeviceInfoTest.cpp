/*
 * Checks what DesktopDeviceInfo reports about the machine and the installation. Reachability is
 * tested on route table text passed in directly, so the result does not depend on the network of
 * the host. The install id test swaps in a settings store of its own and puts the former one back
 * at the end. The remaining answers differ from host to host, so most are checked only for being
 * present.
 */
#include "platform/DesktopDeviceInfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/storage/StoredSettings.h"
#include "support/ScratchFolder.h"

using platform::DesktopDeviceInfo;
using platform::NetworkReachability;

namespace {

const char* kV4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(DesktopDeviceInfoTest, ReachabilityComesFromADefaultRouteThatIsUp) {
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
        "00000400 00000002 00000000 00000003     eth0\n";
    const std::string v6Loopback =
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "00000000 00000002 00000000 80200001       lo\n";
    struct Case {
        std::string name, v4, v6;
        NetworkReachability expected;
    };
    // The default and default-down rows share destination, gateway and mask, but have flags 0003
    // and 0002: a default route alone is not enough. The link-only case adds an IPv6 loopback
    // route, which must not count as a connection either.
    const Case cases[] = {
        {"ipv4 default", std::string(kV4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"ipv4 link only", std::string(kV4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         v6Loopback, NetworkReachability::NotReachable},
        {"ipv4 default down", std::string(kV4Header) + "wlan0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         "", NetworkReachability::NotReachable},
        {"ipv6 default", kV4Header, v6Default, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"nothing", "", "", NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopDeviceInfo::ReachabilityFromRoutes(c.v4, c.v6), c.expected) << c.name;
}

TEST(DesktopDeviceInfoTest, TheInstallIdIsKeptInTheStoredSettingsAndStaysTheSame) {
    const ScratchFolder folder("device-test");
    auto previous = engine::StoredSettings::Install(std::make_unique<engine::StoredSettings>(folder));
    DesktopDeviceInfo info;
    const std::string id = info.DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 36u);
    // A UUID's text is 32 hex digits and 4 dashes, 36 characters; the version digit follows 8 + 1
    // + 4 + 1 = 14 others.
    EXPECT_EQ(id[14], '4');  // a random (version 4) UUID
    EXPECT_EQ(engine::StoredSettings::Instance().GetString(DesktopDeviceInfo::kInstallIdKey), id);
    EXPECT_EQ(DesktopDeviceInfo().DeviceUniqueIdentifier(), id);

    // The new store shares only the folder with the old one, so the id has to have been saved
    // there to come back.
    engine::StoredSettings::Install(std::make_unique<engine::StoredSettings>(folder));  // the next start
    EXPECT_EQ(DesktopDeviceInfo().DeviceUniqueIdentifier(), id);
    engine::StoredSettings::Install(std::move(previous));
}

TEST(DesktopDeviceInfoTest, AnswersTheRestFromTheHostAndTheBuild) {
    DesktopDeviceInfo info;
    int answers = 0;
    std::string advertisingId = "unset";
    info.RequestAdvertisingIdentifier([&](const std::string& id, bool tracking, const std::string&) {
        ++answers;
        advertisingId = id;
        EXPECT_FALSE(tracking);
    });
    // Checked straight after the request, so the callback must run before
    // RequestAdvertisingIdentifier returns, and just once.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(advertisingId, "");
    EXPECT_EQ(info.PackageId(), "com.studio.catarena");
    EXPECT_FALSE(info.AppVersion().empty());
    EXPECT_GE(info.BuildNumber(), 1);
    EXPECT_FALSE(info.OperatingSystem().empty());
    EXPECT_FALSE(info.DeviceModel().empty());
    EXPECT_NE(info.EngineVersion().find("SDL"), std::string::npos);
}

}  // namespace
