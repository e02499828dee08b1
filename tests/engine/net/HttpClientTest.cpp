/*
 * Runs HttpClient against a local HTTPS server and checks answers, certificates, limits, time-outs
 * and cancelling. Send starts an exchange and returns its handle; the transfer advances and
 * call-backs run while the test calls Poll, so waiting means polling in a loop. An HTTP error such
 * as 401 is an ordinary answer, while an exchange that fails has status 0 and a text in error. A
 * handle that is dropped cancels its transfer.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/LocalCrossPromoServer.h"

using engine::HttpClient;
using engine::HttpExchange;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

constexpr double kTestWait = 10;  // real seconds a test waits for an answer at most

class HttpClientTest : public ::testing::Test {
protected:
    // A wait of 5 ms keeps each Poll short, so the loops below look at their condition and
    // deadline often.
    void SetUp() override { client_.SetNetworkWait(0.005); }

    // Trusts the given server's own authority and allows a body of 4 MiB (4 << 20 bytes), ample
    // for an icon. Tests change one of these to provoke a failure.
    HttpRequest Icon(const LocalCrossPromoServer& server) const {
        HttpRequest request = HttpRequest::Get(server.Url() + "/icons/catmaze.png");
        request.caFile = server.CaFile();
        request.maxBodyBytes = 4 << 20;
        return request;
    }
    // Polls like the frame loop until `done`; returns the number of polls.
    template <class Done>
    int PollUntil(Done done, double seconds = kTestWait) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int polls = 0;
        // Running out of time is not reported here, so callers must check Done themselves. The
        // steady clock keeps the limit right when the system time is changed.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            client_.Poll();
            ++polls;
        }
        return polls;
    }
    HttpResponse Exchange(HttpRequest request) {
        HttpExchange exchange = client_.Send(std::move(request));
        PollUntil([&] { return exchange.Done(); });
        // ASSERT cannot be used in a function that returns a value, so a late exchange is recorded
        // as a failure and the function goes on.
        EXPECT_TRUE(exchange.Done());
        return exchange.Response();
    }

    HttpClient client_;
};

TEST_F(HttpClientTest, FetchesOverVerifiedTlsAndCallsBackOnThePollingThread) {
    LocalCrossPromoServer server;
    std::thread::id calledOn;
    HttpResponse seen;
    HttpExchange exchange = client_.Send(Icon(server), [&](const HttpResponse& r) {
        calledOn = std::this_thread::get_id();
        // Copied because the test reads the answer after the call-back has returned.
        seen = r;
    });
    EXPECT_EQ(client_.InFlightCount(), 1u);
    PollUntil([&] { return exchange.Done(); });
    ASSERT_TRUE(exchange.Done());
    // The call-back must run inside Poll on the caller's thread, so it can touch the caller's
    // state without locks.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(seen.status, 200) << seen.error;
    EXPECT_TRUE(seen.error.empty());
    ASSERT_GT(seen.body.size(), 8u);
    EXPECT_EQ(seen.body.substr(1, 3), "PNG");
    EXPECT_EQ(exchange.Response().body, seen.body);
    EXPECT_EQ(client_.InFlightCount(), 0u);
}

TEST_F(HttpClientTest, PostsTheBodyAndHeadersAsGiven) {
    LocalCrossPromoServer server;
    HttpRequest request = HttpRequest::Post(server.Url() + "/api/v1/ad?api_key=nobody", R"({"data":"x y"})");
    request.caFile = server.CaFile();
    request.headers = {{"Content-Type", "application/json"}};
    const HttpResponse answer = Exchange(request);
    // The server refuses this key, but the exchange itself succeeds and the body of the refusal is
    // delivered.
    EXPECT_EQ(answer.status, 401);
    EXPECT_NE(answer.body.find("UNAUTHORIZED"), std::string::npos);
    const auto logged = server.Requests("ad");
    ASSERT_EQ(logged.size(), 1u);
    // The log must hold the body unchanged, including the space inside the value.
    EXPECT_EQ(logged[0]["body"], R"({"data":"x y"})");
    EXPECT_EQ(logged[0]["content_type"], "application/json");
}

TEST_F(HttpClientTest, RefusesACertificateFromAnUnknownAuthority) {
    LocalCrossPromoServer server, stranger;
    HttpRequest request = Icon(server);
    request.caFile = stranger.CaFile();  // trusts another server's authority only
    const HttpResponse answer = Exchange(request);
    EXPECT_EQ(answer.status, 0);
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
    // The certificate is rejected during the TLS handshake, before a request is sent, so the
    // server has logged none.
    EXPECT_TRUE(server.Requests("icon").empty());

    request.caFile.clear();  // the system's store does not know the development authority either
    EXPECT_EQ(Exchange(request).status, 0);
}

TEST_F(HttpClientTest, SpeaksHttpsOnly) {
    LocalCrossPromoServer server;
    std::string url = server.Url();
    // Replaces the five letters of "https", keeping host and port, so the request goes to the same
    // server without TLS.
    url.replace(0, 5, "http");
    const HttpResponse answer = Exchange(HttpRequest::Get(url + "/icons/catmaze.png"));
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, AnAnswerOverTheBodyLimitFailsTheExchange) {
    LocalCrossPromoServer server;
    HttpRequest request = Icon(server);
    request.maxBodyBytes = 100;
    const HttpResponse answer = Exchange(request);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.error, "answer body larger than 100 bytes");
    // Bytes received before the limit was hit are not handed out as a partial answer.
    EXPECT_TRUE(answer.body.empty());
}

TEST_F(HttpClientTest, TimesOutWhilePollingGoesOn) {
    // The stall of 5 s is longer than both the 0.4 s time-out and the 3 s bound below, so an
    // exchange that ends in time did not wait for the server.
    LocalCrossPromoServer server({"--mode", "stall", "--stall-seconds", "5"});
    HttpRequest request = HttpRequest::Post(server.Url() + "/api/v1/ad?api_key=" + LocalCrossPromoServer::kApiKey, "{}");
    request.caFile = server.CaFile();
    request.timeoutSeconds = 0.4;
    const auto start = std::chrono::steady_clock::now();
    HttpExchange exchange = client_.Send(request);
    const int polls = PollUntil([&] { return exchange.Done(); });
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(exchange.Done());
    EXPECT_EQ(exchange.Response().status, 0);
    EXPECT_NE(exchange.Response().error.find("timed out"), std::string::npos) << exchange.Response().error;
    // The lower bound sits a little under 0.4 s to allow for timer rounding.
    EXPECT_GE(took, 0.35);
    EXPECT_LT(took, 3.0);
    EXPECT_GT(polls, 10);  // each poll returned within its short wait
}

TEST_F(HttpClientTest, AnAbandonedExchangeNeverCallsBack) {
    LocalCrossPromoServer server({"--mode", "stall", "--stall-seconds", "1"});
    bool called = false;
    {
        HttpRequest request = HttpRequest::Post(server.Url() + "/api/v1/ad?api_key=" + LocalCrossPromoServer::kApiKey, "{}");
        request.caFile = server.CaFile();
        HttpExchange exchange = client_.Send(request, [&](const HttpResponse&) { called = true; });
        // The condition is never true, so this polls for the full 0.2 s and the transfer is under
        // way when the handle goes.
        PollUntil([] { return false; }, 0.2);
        EXPECT_TRUE(exchange.InFlight());
    }  // the handle goes: the transfer is cancelled
    EXPECT_EQ(client_.InFlightCount(), 0u);
    // Polls on past the server's stall of 1 s, so a late answer would have had time to call back.
    PollUntil([] { return false; }, 1.5);
    EXPECT_FALSE(called);

    // Abandoning from the call-back of another exchange that finished in the same poll is safe too.
    HttpExchange first = client_.Send(Icon(server));
    HttpExchange second = client_.Send(Icon(server), [&](const HttpResponse&) { called = true; });
    // Set by the call-back of third, which abandons second. The exchanges may finish in any order,
    // so second may have called back before that, and the value of called is not checked again.
    bool firstDone = false;
    HttpExchange third = client_.Send(Icon(server), [&](const HttpResponse&) {
        firstDone = true;
        second.Abandon();
    });
    PollUntil([&] { return first.Done() && third.Done() && second.Done(); });
    EXPECT_TRUE(firstDone);
}

TEST_F(HttpClientTest, AClientThatGoesFirstLeavesItsExchangesEnded) {
    LocalCrossPromoServer server({"--mode", "stall", "--stall-seconds", "1"});
    // Declared outside the block so that the handle outlives the client that made it.
    HttpExchange exchange;
    {
        HttpClient shortLived;
        HttpRequest request = HttpRequest::Post(server.Url() + "/api/v1/ad?api_key=x", "{}");
        request.caFile = server.CaFile();
        exchange = shortLived.Send(request);
        shortLived.Poll();
    }
    // The client's end must mark the exchange as done; otherwise code waiting on the handle would
    // wait for a Poll that can no longer come.
    EXPECT_TRUE(exchange.Done());
    exchange.Abandon();  // nothing left to cancel
}

}  // namespace
