/*
 * Tests the path of a push notification from an inbox folder or the command line to
 * NotificationHandler. Start() installs a DesktopPushInbox with the handler's static functions,
 * the pump and the handler component; Run() then advances frames so that waiting messages are
 * delivered. Results show up in the static extraMessage, in the captured log and in what is left
 * in the folder. Files dropped before Start() test the first scan, later ones the repeated scan.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/match/MatchFixture.h"
#include "game/social/NotificationHandler.h"
#include "platform/Platform.h"
#include "platform/PlatformPump.h"
#include "platform/desktop/DesktopPushInbox.h"

using game::NotificationHandler;
using platform::DesktopPushInbox;

class NotificationHandlerTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        inbox_ = dir_ / "inbox";
        std::filesystem::create_directories(inbox_);
    }
    void TearDown() override {
        // The scene goes first, while the test's push service is still installed, so the pump and
        // handler are not left running against a replaced service. The previous service is then
        // put back for later tests.
        scene_.reset();
        platform::Platform::SetPush(std::move(previous_));
        MatchFixture::TearDown();
    }
    // The push service with its handlers, the pump and the handler component, as the scene has them.
    void Start(std::vector<std::string> commandLine = {}) {
        auto push = std::make_unique<DesktopPushInbox>(inbox_, std::move(commandLine));
        // The handlers are set before the service is installed and pumped, so the first message
        // already has a receiver.
        push->SetHandlers(NotificationHandler::HandleNotificationReceived, NotificationHandler::HandleNotificationOpened);
        previous_ = platform::Platform::SetPush(std::move(push));
        platform::PlatformPump::Install(Scene());
        engine::SceneObject& object = Scene().CreateObject("NotificationHandler", nullptr, false);
        object.AddComponent<NotificationHandler>();
        object.SetActive(true);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next frame can read it.
    void Drop(const std::string& name, const std::string& text) { std::ofstream(inbox_ / name) << text; }
    void Run(float seconds) {
        // Turns seconds into whole frames, dropping any fraction: 0.1 s gives 6 frames and 1.2 s
        // gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Scene().Tick(1.0f / 60);
    }

    std::filesystem::path inbox_;
    std::unique_ptr<platform::PushService> previous_;
};

TEST_F(NotificationHandlerTest, AnInboxFileIsDeliveredOnceThenRemoved) {
    engine::LogCapture log;
    Drop("a.json", R"({"title": "喵", "body": "新皮肤上线了", "additionalData": {"skin": "Ninja"}})");
    Start();
    Run(0.1f);
    EXPECT_EQ(NotificationHandler::extraMessage, "Notification received with text: 新皮肤上线了");
    EXPECT_TRUE(log.Contains("displayType: Notification"));
    EXPECT_TRUE(log.Contains(R"([HandleNotificationReceived] message 新皮肤上线了, additionalData: {"skin":"Ninja"})"));
    EXPECT_FALSE(std::filesystem::exists(inbox_ / "a.json"));

    // One dropped while the game runs is taken within about a second; the second body stays.
    Drop("b.json", R"({"body": "second"})");
    Run(1.2f);
    EXPECT_EQ(NotificationHandler::extraMessage, "Notification received with text: second");
    EXPECT_TRUE(log.Contains("[HandleNotificationReceived] Additional Data == null"));
    EXPECT_TRUE(std::filesystem::is_empty(inbox_));
}

TEST_F(NotificationHandlerTest, ACommandLineNotificationArrivesAtStart) {
    Start({"hello from the command line"});
    // Start() just queues the message; delivery needs frames. As extraMessage is static, this also
    // depends on no text being left from an earlier test.
    EXPECT_FALSE(NotificationHandler::extraMessage);
    Run(0.05f);
    EXPECT_EQ(NotificationHandler::extraMessage, "Notification received with text: hello from the command line");
}

TEST_F(NotificationHandlerTest, ABrokenFileIsSetAsideAndReported) {
    engine::LogCapture log;
    // Three ways to be refused: text that is not JSON, no body, and additional data that is an
    // array and not an object. Such files get the extension .bad in place of .json, while note.txt
    // is left alone because of its extension.
    Drop("bad1.json", "{ nope");
    Drop("bad2.json", R"({"title": "no body"})");
    Drop("bad3.json", R"({"body": "x", "additionalData": [1]})");
    Drop("note.txt", "not a notification file");
    Start();
    Run(0.1f);
    EXPECT_FALSE(NotificationHandler::extraMessage);
    EXPECT_TRUE(std::filesystem::exists(inbox_ / "bad1.bad"));
    EXPECT_TRUE(std::filesystem::exists(inbox_ / "bad2.bad"));
    EXPECT_TRUE(std::filesystem::exists(inbox_ / "bad3.bad"));
    EXPECT_TRUE(std::filesystem::exists(inbox_ / "note.txt"));
    EXPECT_TRUE(log.Contains("set aside (no text \"body\")"));
}
