// Messages reach the receiver on the active scene object of their name, while objects come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "platform/JavaMessageReceiver.h"
#include "platform/PlatformPump.h"

namespace {

// Keeps every message it is handed, as method:message in order of arrival, so a test can tell
// which receiver got what.
class Recorder : public engine::Component, public platform::JavaMessageReceiver {
public:
    bool OnJavaMessage(const std::string& method, const std::string& message) override {
        heard.push_back(method + ":" + message);
        return true;
    }
    std::vector<std::string> heard;
};

class PlatformPumpTest : public ::testing::Test {
protected:
    PlatformPumpTest() { platform::PlatformPump::Install(scene); }
    Recorder& Receiver(const std::string& name) {
        return scene.CreateObject(name).AddComponent<Recorder>();
    }
    // The target name is fixed, so which Recorder hears a message depends only on the scene's
    // state at that moment.
    void Send(const std::string& message) { platform::PlatformPump::Deliver(scene, "SDKManager", "onAd", message); }

    engine::Scene scene;
};

}  // namespace

TEST_F(PlatformPumpTest, MessagesFollowTheReceiverThroughHidingRenamingAndReplacement) {
    Recorder& first = Receiver("SDKManager");
    Send("1");
    Send("2");
    EXPECT_EQ(first.heard, (std::vector<std::string>{"onAd:1", "onAd:2"}));

    // The capture starts here so that the log check covers the sends made after this point.
    engine::LogCapture capture;
    first.Object().SetActive(false);
    Send("hidden");
    EXPECT_TRUE(capture.Contains("missing scene object SDKManager"));
    first.Object().SetActive(true);
    // The first receiver is active again but no longer has the name, so the next message must go
    // to the new object.
    first.Object().SetName("Renamed");
    Recorder& second = Receiver("SDKManager");
    Send("3");
    EXPECT_EQ(second.heard, (std::vector<std::string>{"onAd:3"}));

    scene.Destroy(second.Object());
    // After this the reference second must not be used; the lookup has to find the third object
    // rather than keep the destroyed one.
    scene.FlushDestroyed();
    Recorder& third = Receiver("SDKManager");
    Send("4");
    EXPECT_EQ(third.heard, (std::vector<std::string>{"onAd:4"}));
    // Still two: the message sent while it was hidden was dropped, not held back until it became
    // active again.
    EXPECT_EQ(first.heard.size(), 2u);
}
