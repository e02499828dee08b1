#pragma once
// A scene with stored settings, the desktop Android side installed as the Java bridge (video mode and
// fill chosen by the test), the platform pump, and the ad managers on the "SDKManager" object.
#include <memory>

#include "engine/core/Log.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/SDKManager.h"
#include "game/match/MatchFixture.h"
#include "platform/JavaBridge.h"
#include "platform/Platform.h"
#include "platform/PlatformPump.h"
#include "platform/desktop/DesktopAndroidSide.h"

class AdsFixture : public MatchFixture {
protected:
    using Side = platform::DesktopAndroidSide;

    void SetUp() override {
        MatchFixture::SetUp();
        Side::Config config;
        config.videoMode = Side::VideoMode::Watch;
        auto side = std::make_unique<Side>(config);
        side_ = side.get();
        side_->onQuit = [this] { ++quits_; };
        previous_bridge_ = platform::Platform::SetBridge(std::move(side));
        platform::PlatformPump::Install(Scene());
    }
    void TearDown() override {
        scene_.reset();
        platform::Platform::SetBridge(std::move(previous_bridge_));
        MatchFixture::TearDown();
    }

    game::AdsMgr& AddAdsMgr(const std::function<void(game::AdsMgr&)>& configure = {}) {
        engine::SceneObject& object = Scene().CreateObject("Ads", nullptr, false);
        auto& ads = object.AddComponent<game::AdsMgr>();
        if (configure) configure(ads);
        object.SetActive(true);
        return ads;
    }
    game::SDKManager& AddSdkManager(const std::string& channel) {
        engine::SceneObject& object = Scene().CreateObject("Channel", nullptr, false);
        auto& sdk = object.AddComponent<game::SDKManager>();
        sdk.channel = channel;
        object.SetActive(true);
        return sdk;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Scene().Tick(1.0f / 60);
    }
    void RunSeconds(float seconds) { Tick(static_cast<int>(seconds * 60 + 0.5f)); }
    // Posts a message straight to the "SDKManager" object, as the Java side would.
    void Deliver(const std::string& method, const std::string& message) {
        platform::PlatformPump::Deliver(Scene(), "SDKManager", method, message);
    }
    int CallCount(const std::string& call) const {
        return static_cast<int>(std::count(side_->Calls().begin(), side_->Calls().end(), call));
    }

    Side* side_ = nullptr;
    int quits_ = 0;
    std::unique_ptr<platform::JavaBridge> previous_bridge_;
};
