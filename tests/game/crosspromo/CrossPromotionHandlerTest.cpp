/*
 * Runs the promotion handler against a local server and checks both ends: what the server
 * received, and what the handler stored, logged, announced or opened. A change of the session
 * count starts an exchange: request an ad, decrypt the answer, take the icon from the cache or
 * download it, then raise the success event. A tap sends a click report and opens the store page.
 * The tests also cover bad answers, time-outs, lost network, wrong keys, an unknown certificate
 * authority and session events that interrupt running work.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/crypto/Base64.h"
#include "engine/image/Png.h"
#include "game/crosspromo/CrossPromotionFixture.h"
#include "game/persistence/QuillorySecurity.h"

using game::CrossPromotionHandler;
using Json = nlohmann::ordered_json;

namespace {

// Lists the member names in the order they were written. This works because Json is the ordered
// variant here; the default nlohmann type sorts its keys.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Campaign id, icon file name without extension, and campaign version, joined by dashes.
const char* kCacheKey = "catmaze-catmaze-1";

class CrossPromotionHandlerTest : public CrossPromotionFixture {
protected:
    // Starts a session against the server and runs until the ad is on offer.
    bool Fill(LocalCrossPromoServer& server) {
        // The handler has to exist before the new session, since the session event is what starts
        // the exchange.
        AddHandler(server);
        NewSession();
        return RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); });
    }
};

TEST_F(CrossPromotionHandlerTest, TheRequestIsTheEnvelopeOfTheRequestActionInMemberOrder) {
    // With no ad in the answer there is no icon to fetch, so the request can be looked at alone.
    LocalCrossPromoServer server({"--mode", "nofill"});
    AddHandler(server);
    // Starts the exchange and also supplies the session_id of 4 expected below.
    game::Utils::SetSessionCount(4);
    ASSERT_TRUE(RunUntilAnswered(server, "ad"));

    const auto requests = server.Requests("ad");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0]["api_key_ok"].get<bool>());
    EXPECT_EQ(requests[0]["content_type"], "application/json");
    const std::string body = requests[0]["body"];
    // Compares the raw text, because parsing would hide a difference in spacing or extra members.
    ASSERT_EQ(body.rfind("{\"data\":\"", 0), 0u) << body;
    ASSERT_EQ(body.substr(body.size() - 2), "\"}");
    // The opening is 9 characters long and the closing 2, so the cipher text starts at 9 and is 11
    // shorter than the body.
    const std::string cipher = body.substr(9, body.size() - 11);
    // Characters of the Base64 alphabet need no escaping in JSON. The cast matters because isalnum
    // is undefined for negative char values.
    for (char c : cipher) EXPECT_TRUE(std::isalnum(uint8_t(c)) || c == '+' || c == '/' || c == '=') << body;

    const Json action =
        Json::parse(game::QuillorySecurity::DecryptStringAES(cipher, LocalCrossPromoServer::kApiSecret));
    // Vectors compare element by element, so this checks the order of the members as well as their
    // names.
    EXPECT_EQ(Keys(action), (std::vector<std::string>{"type", "meta", "placement"}));
    EXPECT_EQ(action["type"], "REQUEST");
    EXPECT_EQ(action["placement"], Json({{"placement_type", "CENTER_LEFT"}}));
    const Json& meta = action["meta"];
    EXPECT_EQ(Keys(meta), (std::vector<std::string>{"udid", "platform", "advertising_id", "bundle_id", "session_id",
                                                    "sdk_version", "os_version", "device", "connection_type",
                                                    "app_version", "app_build", "engine_version", "client_ts"}));
    EXPECT_EQ(meta["udid"], "device-under-test");
    EXPECT_EQ(meta["platform"], "Android");
    EXPECT_EQ(meta["advertising_id"], "");
    EXPECT_EQ(meta["bundle_id"], "com.studio.catarena");
    EXPECT_EQ(meta["session_id"], 4);
    EXPECT_EQ(meta["sdk_version"], "1.0.1");
    EXPECT_EQ(meta["os_version"], "TestOS 1.0");
    EXPECT_EQ(meta["device"], "Test Device");
    EXPECT_EQ(meta["connection_type"], "wifi");
    EXPECT_EQ(meta["app_version"], "0.1.0");
    EXPECT_EQ(meta["app_build"], 7);
    EXPECT_EQ(meta["engine_version"], "test-engine");
    // Read after the request was made, so the time in the request can be equal but not later. The
    // lower limit allows one minute.
    const int64_t now = CrossPromotionHandler::GetUTCTimeAsMilliseconds();
    EXPECT_GT(meta["client_ts"].get<int64_t>(), now - 60000);
    EXPECT_LE(meta["client_ts"].get<int64_t>(), now);
}

TEST_F(CrossPromotionHandlerTest, AFillDownloadsTheIconCachesItAndRaisesTheEvent) {
    LocalCrossPromoServer server;
    ASSERT_TRUE(Fill(server));
    auto& handler = *CrossPromotionHandler::Instance();
    // Counted by the fixture's own listener, which also kept the picture used below.
    EXPECT_EQ(successes_, 1);
    ASSERT_TRUE(lastImage_);
    EXPECT_EQ(lastImage_->Width(), 128);
    EXPECT_TRUE(handler.IsAdShowed());  // a listener took it
    EXPECT_EQ(server.Requests("icon").size(), 1u);
    EXPECT_EQ(CrossPromotionHandler::result->response.campaign.id, "catmaze");
    EXPECT_EQ(CrossPromotionHandler::result->response.project.store_url,
              "https://play.google.com/store/apps/details?id=com.studio.catmaze");

    ASSERT_TRUE(Settings().HasKey(kCacheKey));
    // The cache entry is a PNG in Base64 text. Decoding it again and comparing pixels shows that
    // nothing was lost on the way into the settings.
    const engine::Image cached = engine::Png::Decode(engine::Base64::Decode(Settings().GetString(kCacheKey)));
    EXPECT_EQ(cached.Pixels(), lastImage_->Pixels());
}

TEST_F(CrossPromotionHandlerTest, ACachedIconIsNotDownloadedAgainButANewVersionIs) {
    LocalCrossPromoServer server;
    ASSERT_TRUE(Fill(server));
    ASSERT_EQ(server.Requests("icon").size(), 1u);

    // Same campaign and version, so the cache key is the same. A second ad request goes out, but
    // the icon count stays at 1.
    NewSession();
    EXPECT_FALSE(CrossPromotionHandler::Instance()->IsAdLoaded());  // dropped at the session event
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); }));
    EXPECT_EQ(server.Requests("ad").size(), 2u);
    EXPECT_EQ(server.Requests("icon").size(), 1u);
    EXPECT_EQ(successes_, 2);

    // The version is part of the cache key, so version 2 misses the cache and the icon is
    // downloaded a second time.
    server.Control({{"campaign_version", "2"}});
    NewSession();
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); }));
    EXPECT_EQ(server.Requests("icon").size(), 2u);
    EXPECT_TRUE(Settings().HasKey("catmaze-catmaze-2"));
    EXPECT_TRUE(Settings().HasKey(kCacheKey));  // entries are never removed
}

TEST_F(CrossPromotionHandlerTest, AnAdReadyWithoutListenersIsNotHandedOutUntilAsked) {
    // Removes the fixture's listener, which would otherwise take the ad as soon as it is ready.
    game::CrossPromotionHandler::OnCrossPromotionSuccess.Unsubscribe(token_);
    LocalCrossPromoServer server;
    ASSERT_TRUE(Fill(server));
    auto& handler = *CrossPromotionHandler::Instance();
    EXPECT_FALSE(handler.IsAdShowed());
    // Asking for the texture is what hands the ad out; the flag was false just before.
    auto texture = handler.GetAdTexture();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(handler.IsAdShowed());
}

TEST_F(CrossPromotionHandlerTest, AnswersWithoutAnAdLeaveNothingOnOfferAndNothingCached) {
    struct Case {
        // The server mode, the text expected in the log, and how many icon requests the case
        // should cause.
        std::string mode;
        std::string logged;  // empty: nothing logged
        size_t iconRequests;
    };
    // The two size limits differ: 1048576 bytes for the answer to the ad request and 4194304 for
    // the icon. The two icon cases fail after a good ad answer, hence their one icon request.
    const Case cases[] = {
        {"nofill", "", 0},
        {"error", "", 0},  // a 404 with a plain JSON body, parsed and otherwise ignored
        {"nocontent", "unknown response -> code : 204 - text : ", 0},
        {"servererror", "cross error - response parse error : ", 0},  // 500 and its plain-text body
        {"wrongkey", "cross - response parse error : Wrong Decryption Key", 0},
        {"badjson", "cross - response parse error : ", 0},
        {"nodata", "cross - response parse error : the answer has no member \"data\"", 0},
        {"bigjson", "unknown response -> code : 0 - text : answer body larger than 1048576 bytes", 0},
        {"badicon", "PNG: not a PNG file", 1},
        {"bigicon", "answer body larger than 4194304 bytes", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Rebuilds the fixture for each case, so that the log, the settings and the success count
        // start from nothing. The last round leaves it set up for the regular TearDown.
        TearDown();
        SetUp();
        LocalCrossPromoServer server({"--mode", c.mode});
        AddHandler(server);
        NewSession();
        // Waits for the last request the case should cause; stopping at the ad request could end
        // an icon case too early.
        ASSERT_TRUE(RunUntilAnswered(server, c.iconRequests ? "icon" : "ad"));
        EXPECT_FALSE(CrossPromotionHandler::Instance()->IsAdLoaded());
        EXPECT_EQ(successes_, 0);
        EXPECT_EQ(server.Requests("ad").size(), 1u);  // no retry
        EXPECT_EQ(server.Requests("icon").size(), c.iconRequests);
        EXPECT_FALSE(Settings().HasKey(kCacheKey));
        if (!c.logged.empty()) {
            EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(LogLines());
        } else {
            // The quiet cases must not leave a parse error or an unknown response in the log.
            EXPECT_FALSE(Logged("response parse error")) << ::testing::PrintToString(LogLines());
            EXPECT_FALSE(Logged("unknown response"));
        }
    }
}

TEST_F(CrossPromotionHandlerTest, AStalledServerTimesOutAfterFiveSecondsWhileFramesRunOn) {
    // The limit is a static value shared by the tests. The fixture puts it back to 5 in TearDown,
    // and the measurement below depends on it.
    ASSERT_EQ(CrossPromotionHandler::requestTimeout, 5);  // the real time-out, not shortened
    // A stall of 12 s outlasts the 5 s limit, so the client has to give up before the server
    // answers.
    LocalCrossPromoServer server({"--mode", "stall", "--stall-seconds", "12"});
    AddHandler(server);
    NewSession();
    // The clock starts once the request is seen in flight, slightly after it was sent. That is why
    // the lower bound below is 4.8 s and not 5.
    ASSERT_TRUE(RunUntil([&] { return Client().InFlightCount() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    const int64_t framesBefore = engine::Time::Frame();
    ASSERT_TRUE(RunUntil([&] { return Logged("unknown response -> code : 0 - text : "); }, 10));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 4.8);
    EXPECT_LT(took, 7.0);
    // A loop blocked by the network would have run a handful of frames in these five seconds.
    EXPECT_GT(engine::Time::Frame() - framesBefore, 200);  // the frame loop never waited on the network
    EXPECT_TRUE(Logged("timed out")) << ::testing::PrintToString(LogLines());
    EXPECT_FALSE(CrossPromotionHandler::Instance()->IsAdLoaded());
}

TEST_F(CrossPromotionHandlerTest, ASessionEventAbandonsTheRunningExchangeAndStartsANewOne) {
    // A stall of 30 s is longer than the test waits, so the fill further down cannot come from the
    // first exchange.
    LocalCrossPromoServer server({"--mode", "stall", "--stall-seconds", "30"});
    AddHandler(server);
    NewSession();
    ASSERT_TRUE(RunUntil([&] { return Client().InFlightCount() == 1; }));
    // Changed before the new session, so that the second request is answered with an ad.
    server.SetMode("fill");
    NewSession();
    // Checked before another frame runs: the old request has to go within the session event
    // itself.
    EXPECT_EQ(Client().InFlightCount(), 0u);  // the stalled one was dropped at once
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); }, 10));
    // A single success shows that the abandoned exchange raised no event of its own.
    EXPECT_EQ(successes_, 1);
}

TEST_F(CrossPromotionHandlerTest, TheExchangeWaitsForTheNetwork) {
    LocalCrossPromoServer server;
    device_->SetReachability(platform::NetworkReachability::NotReachable);
    AddHandler(server);
    NewSession();
    // Half a second of frames without a connection must neither send nor queue a request.
    RunFrames(30);
    EXPECT_EQ(Client().InFlightCount(), 0u);
    EXPECT_TRUE(server.Requests().empty());
    // No new session is started here, so the waiting exchange has to go on by itself. The
    // connection type is then reported as "carrier".
    device_->SetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); }));
    const Json request = Json::parse(server.Requests("ad")[0]["plain"].get<std::string>());
    EXPECT_EQ(request["meta"]["connection_type"], "carrier");
}

TEST_F(CrossPromotionHandlerTest, ATapReportsTheShownAdAndOpensItsStorePage) {
    LocalCrossPromoServer server;
    ASSERT_TRUE(Fill(server));
    auto& handler = *CrossPromotionHandler::Instance();
    handler.ShowStorePage();
    // Must not start a second report while the first is running.
    handler.ShowStorePage();  // a second tap while the report is in flight
    ASSERT_TRUE(RunUntil([&] { return !urls_->Opened().empty(); }));
    // Gives a wrongly accepted second tap time to show up as an extra report or an extra opened
    // page.
    RunFrames(30);
    handler.ShowStorePage();  // a later tap reports again
    ASSERT_TRUE(RunUntil([&] { return urls_->Opened().size() == 2; }));
    RunFrames(5);

    EXPECT_EQ(urls_->Opened()[0], "https://play.google.com/store/apps/details?id=com.studio.catmaze");
    const auto clicks = server.Requests("action");
    // Three taps, two reports: the second tap fell into the first report, while the third came
    // after it had finished.
    ASSERT_EQ(clicks.size(), 2u);
    const Json click = Json::parse(clicks[0]["plain"].get<std::string>());
    const Json request = Json::parse(server.Requests("ad")[0]["plain"].get<std::string>());
    EXPECT_EQ(Keys(click), (std::vector<std::string>{"type", "meta", "data"}));
    EXPECT_EQ(click["type"], "CLICK");
    EXPECT_EQ(Keys(click["data"]), (std::vector<std::string>{"req_id", "strategy", "campaign"}));
    // The click carries the id of the ad request it belongs to, so the server can match the two.
    EXPECT_EQ(click["data"]["req_id"], server.Requests("ad")[0]["req_id"]);
    EXPECT_EQ(click["data"]["campaign"], Json({{"id", "catmaze"}, {"version", "1"}}));
    EXPECT_EQ(click["data"]["strategy"], Json({{"id", "left-icon"}, {"version", "3"}}));
    // The click has a time of its own; copying the meta block of the ad request would make the two
    // equal.
    EXPECT_GT(click["meta"]["client_ts"].get<int64_t>(), request["meta"]["client_ts"].get<int64_t>());
    EXPECT_FALSE(Logged("crosspromo click error"));
}

TEST_F(CrossPromotionHandlerTest, AFailedClickReportStillOpensTheStorePage) {
    for (const std::string mode : {"servererror", "wrongkey"}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        LocalCrossPromoServer server;
        ASSERT_TRUE(Fill(server));
        // Switched after the ad has arrived, so that the click report is what fails.
        server.SetMode(mode);
        CrossPromotionHandler::Instance()->ShowStorePage();
        ASSERT_TRUE(RunUntil([&] { return !urls_->Opened().empty(); }));
        EXPECT_EQ(urls_->Opened().size(), 1u);
        // The server error leaves no decryption message in the log, while the wrong key must; the
        // store page opens in both cases.
        EXPECT_EQ(Logged("crosspromo click error : Wrong Decryption Key"), mode == "wrongkey");
    }
}

TEST_F(CrossPromotionHandlerTest, ASessionEventDuringAClickReportDoesNotSwallowLaterTaps) {
    LocalCrossPromoServer server;
    ASSERT_TRUE(Fill(server));
    // Keeps the click report open, so that the session event arrives while it is still running.
    server.SetMode("stall");
    CrossPromotionHandler::Instance()->ShowStorePage();
    // A few frames let the report get under way before it is abandoned.
    RunFrames(3);
    server.SetMode("fill");
    NewSession();  // abandons the click report with the exchange
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdLoaded(); }));
    // Taps during a report are ignored. If the abandoned report still counted as running, this tap
    // would be lost and no page would open.
    CrossPromotionHandler::Instance()->ShowStorePage();
    ASSERT_TRUE(RunUntil([&] { return !urls_->Opened().empty(); }));
}

TEST_F(CrossPromotionHandlerTest, KeyAndSecretMustBeThirtyTwoCharactersOrNothingIsSent) {
    LocalCrossPromoServer server;
    const std::string key = LocalCrossPromoServer::kApiKey, secret = LocalCrossPromoServer::kApiSecret;
    struct Case {
        std::string key, secret, message;
    };
    // Tries lengths of 31, 33 and 0 for the key and then for the secret, with the other value
    // correct, so that each message can be tied to its cause.
    const Case cases[] = {
        {key.substr(0, 31), secret, "Crosspromo - Check your api key"},
        {key + "3", secret, "Crosspromo - Check your api key"},
        {"", secret, "Crosspromo - Check your api key"},
        {key, secret.substr(0, 31), "Crosspromo - Check your api secret"},
        {key, secret + "!", "Crosspromo - Check your api secret"},
        {key, "", "Crosspromo - Check your api secret"},
    };
    for (const Case& c : cases) {
        // Shows the length of the secret and not its text.
        SCOPED_TRACE(c.key + " / " + std::to_string(c.secret.size()));
        TearDown();
        SetUp();
        auto settings = SettingsFor(server);
        settings.apiKey = c.key;
        settings.apiSecret = c.secret;
        auto& handler = AddHandler(settings);
        EXPECT_FALSE(handler.Initialized());
        EXPECT_TRUE(Logged(c.message));
        // A session event would normally start an exchange; a handler that is not initialized must
        // let it pass.
        NewSession();
        RunFrames(20);
        EXPECT_EQ(Client().InFlightCount(), 0u);
    }
    // The one server serves all six cases, so an empty record covers every round of the loop.
    EXPECT_TRUE(server.Requests().empty());
    for (const auto& line : LogLines()) EXPECT_EQ(line.find(secret.substr(0, 16)), std::string::npos) << line;
}

TEST_F(CrossPromotionHandlerTest, AServerWithACertificateFromAnUnknownAuthorityIsRefused) {
    // Two servers with a certificate file each. The client talks to the first but is given the
    // authority file of the second.
    LocalCrossPromoServer server, stranger;
    auto settings = SettingsFor(server);
    settings.caFile = stranger.CaFile();
    AddHandler(settings);
    NewSession();
    // Code 0 stands for an exchange that ended without a usable HTTP answer, as with the time-out.
    ASSERT_TRUE(RunUntil([&] { return Logged("unknown response -> code : 0 - text : "); }));
    EXPECT_TRUE(Logged("certificate")) << ::testing::PrintToString(LogLines());
    // The TLS handshake fails before a request is sent, so the server has nothing to record.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(CrossPromotionHandler::Instance()->IsAdLoaded());
}

TEST_F(CrossPromotionHandlerTest, WithoutAServerAddressTheClientStaysIdle) {
    // Default settings have no address. That counts as switched off and not as a mistake, so no
    // complaint about the key is expected.
    auto& handler = AddHandler(game::CrossPromotionSettings{});
    EXPECT_FALSE(handler.Initialized());
    NewSession();
    RunFrames(10);
    EXPECT_EQ(Client().InFlightCount(), 0u);
    EXPECT_FALSE(Logged("Check your api"));

    // Key and secret have the right length here, so the plain http address is the one reason left
    // to refuse.
    auto http = game::CrossPromotionSettings{"http://127.0.0.1:1", LocalCrossPromoServer::kApiKey,
                                              LocalCrossPromoServer::kApiSecret, ""};
    TearDown();
    SetUp();
    EXPECT_FALSE(AddHandler(http).Initialized());
    EXPECT_TRUE(Logged("must start with https://"));
}

TEST_F(CrossPromotionHandlerTest, TheCacheKeyIsCampaignFileNameAndVersion) {
    // Just the last extension is cut off: "icon.v2.png" gives "icon.v2". The folders and the host
    // do not enter the key.
    EXPECT_EQ(CrossPromotionHandler::ImageCacheKey("https://cdn.example/a/b/icon.v2.png", "c7", "3"), "c7-icon.v2-3");
    // A file name without a dot is used whole.
    EXPECT_EQ(CrossPromotionHandler::ImageCacheKey("https://cdn.example/icon", "c7", "3"), "c7-icon-3");
}

}  // namespace
