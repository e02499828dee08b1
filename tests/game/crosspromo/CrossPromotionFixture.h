#pragma once
// A scene with fresh stored settings, fixed device answers, a recording URL opener and helpers to run
// the cross-promotion handler against the local server until something has happened.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/crosspromo/CrossPromotionHandler.h"
#include "game/crosspromo/CrossPromotionPrefab.h"
#include "game/crosspromo/CrossPromotionSettings.h"
#include "game/crosspromo/FakeDeviceInfo.h"
#include "game/match/MatchFixture.h"
#include "game/social/FakeUrlOpener.h"
#include "game/social/Utils.h"
#include "support/LocalCrossPromoServer.h"

class CrossPromotionFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        device_ = std::make_unique<ScopedDeviceInfo>();
        urls_ = std::make_unique<ScopedUrlOpener>();
        log_ = std::make_unique<engine::LogCapture>();
        token_ = game::CrossPromotionHandler::OnCrossPromotionSuccess.Subscribe(
            [this](std::shared_ptr<engine::Image> image) {
                ++successes_;
                lastImage_ = std::move(image);
            });
    }
    void TearDown() override {
        game::CrossPromotionHandler::OnCrossPromotionSuccess.Unsubscribe(token_);
        MatchFixture::TearDown();  // the scene goes first
        game::CrossPromotionHandler::result.reset();
        game::CrossPromotionHandler::requestTimeout = 5;
        log_.reset();
        urls_.reset();
        device_.reset();
    }

    static game::CrossPromotionSettings SettingsFor(const LocalCrossPromoServer& server) {
        return {server.Url(), LocalCrossPromoServer::kApiKey, LocalCrossPromoServer::kApiSecret, server.CaFile()};
    }
    game::CrossPromotionHandler& AddHandler(const game::CrossPromotionSettings& settings) {
        auto& handler = game::CrossPromotionPrefab::BuildHandler(Scene(), settings);
        engine::HttpClient::Of(Scene()).SetNetworkWait(0.004);
        return handler;
    }
    game::CrossPromotionHandler& AddHandler(const LocalCrossPromoServer& server) { return AddHandler(SettingsFor(server)); }

    static void NewSession() { game::Utils::SetSessionCount(game::Utils::SessionCount() + 1); }
    engine::HttpClient& Client() { return engine::HttpClient::Of(Scene()); }

    // Runs frames until `done` or about `seconds` of real time have passed; returns whether it happened.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Scene().Tick(1.0f / 60);
        }
        return true;
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Scene().Tick(1.0f / 60);
    }
    // Runs until the server has recorded `count` requests of `endpoint` and nothing is in flight, then
    // a few frames more so the answer has been handled.
    bool RunUntilAnswered(const LocalCrossPromoServer& server, const std::string& endpoint, size_t count = 1) {
        const bool answered = RunUntil(
            [&] { return server.Requests(endpoint).size() >= count && Client().InFlightCount() == 0; });
        RunFrames(5);
        return answered;
    }
    bool Logged(const std::string& text) const { return log_->Contains(text); }
    std::vector<std::string> LogLines() const { return log_->Lines(); }

    std::unique_ptr<ScopedDeviceInfo> device_;
    std::unique_ptr<ScopedUrlOpener> urls_;
    std::unique_ptr<engine::LogCapture> log_;
    game::CrossPromotionEvent::Token token_ = 0;
    int successes_ = 0;
    std::shared_ptr<engine::Image> lastImage_;
};
