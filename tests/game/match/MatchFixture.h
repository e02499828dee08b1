#pragma once
// A scene with a fresh stored-settings file, the save manager, and helpers to add the match controller
// (with the game's tuning) and skin cards built like the scene's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "game/match/GameManager.h"
#include "game/match/StartGameScene.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/tuning/MatchTuning.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePassphrase.h"
#include "game/skins/SkinController.h"
#include "platform/JavaBridge.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopAndroidSide.h"

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "match-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previous_ = engine::StoredSettings::Install(std::make_unique<engine::StoredSettings>(dir_));
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::Seed(11);
        scene_ = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        scene_.reset();
        if (desktopAds_) platform::Platform::SetBridge(std::move(previousBridge_));
        desktopAds_ = nullptr;
        engine::StoredSettings::Install(std::move(previous_));
        std::filesystem::remove_all(dir_);
        engine::Time::Reset();
        engine::Input::Reset();
    }

    engine::Scene& Scene() { return *scene_; }
    engine::StoredSettings& Settings() { return engine::StoredSettings::Instance(); }

    // Stores a save record before the save manager loads it.
    void StoreSave(const game::SaveState& state) {
        Settings().SetString(game::SaveManager::kSaveKey, game::Helper::Encrypt(game::Helper::Serialize(state)));
    }

    // In a built match scene: a player who has seen the tutorial presses a mode button and then the
    // pre-match panel's start button, as a player does.
    void StartMatchThroughThePanel(const std::string& model) {
        Settings().SetInt("TutorialSeen", 1);
        game::GameManager::Instance->ClickedPlayButton(model);
        game::MatchStartFlow::Instance()->startGameScene->startGameButton->Press();
    }

    // The desktop Android side answers the ad requests of the scene built next: videos complete (or are
    // closed early) as soon as they are shown; `fill` false answers every request with "no ad".
    platform::DesktopAndroidSide& InstallDesktopAds(
        platform::DesktopAndroidSide::VideoMode mode = platform::DesktopAndroidSide::VideoMode::Complete, bool fill = true) {
        platform::DesktopAndroidSide::Config config;
        config.videoMode = mode;
        config.fill = fill ? platform::DesktopAndroidSide::Fill::Always : platform::DesktopAndroidSide::Fill::Never;
        auto side = std::make_unique<platform::DesktopAndroidSide>(config);
        platform::DesktopAndroidSide* installed = side.get();
        auto previous = platform::Platform::SetBridge(std::move(side));
        if (!desktopAds_) previousBridge_ = std::move(previous);
        desktopAds_ = installed;
        return *installed;
    }

    game::SaveManager& AddSaveManager() {
        engine::SceneObject& object = Scene().CreateObject("SaveManager", nullptr, false);
        auto& save = object.AddComponent<game::SaveManager>();
        object.SetActive(true);
        return save;
    }

    // A match controller with the game's tuning; `configure` runs before its creation.
    game::GameManager& AddGameManager(const std::function<void(game::GameManager&)>& configure = {}) {
        engine::SceneObject& object = Scene().CreateObject("GameManager", nullptr, false);
        auto& gm = object.AddComponent<game::GameManager>();
        gm.tuning = game::MatchTuning::Load();
        if (configure) configure(gm);
        object.SetActive(true);
        return gm;
    }

    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, bool active = true) {
        return Scene().CreateObject(name, &parent, active);
    }

    // A skin card with every panel and button the card drives.
    game::SkinController& AddCard(engine::SceneObject& parent, const std::string& skinName,
                                  const std::function<void(game::SkinController&)>& configure = {}) {
        engine::SceneObject& card = Scene().CreateObject(skinName, &parent, false);
        auto& skin = card.AddComponent<game::SkinController>();
        skin.skinName = skinName;
        skin.lockedPanel = &Child(card, "LockedPanel");
        skin.equipButton = &Child(card, "EquipButton");
        skin.equippedArea = &Child(card, "EquippedArea");
        skin.equippedTextImage = &Child(card, "EquippedText");
        skin.progressPanel = &Child(card, "ProgressPanel");
        skin.facebookButton = &Child(card, "FacebookButton");
        skin.twitterButton = &Child(card, "TwitterButton");
        skin.youtubeButton = &Child(card, "YoutubeButton");
        skin.instagramButton = &Child(card, "InstagramButton");
        skin.adWatchButton = &Child(card, "AdWatchButton");
        skin.chooseColorPanel = &Child(card, "ChooseColorPanel");
        skin.progressText = &Child(card, "ProgressText").AddComponent<engine::ui::Text>();
        if (configure) configure(skin);
        card.SetActive(true);
        return skin;
    }

    // Advances the clock by one frame of dt seconds (the steps read Time::Delta()).
    static void Frame(float dt) { engine::Time::BeginFrame(dt); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::StoredSettings> previous_;
    std::unique_ptr<engine::Scene> scene_;
    platform::DesktopAndroidSide* desktopAds_ = nullptr;
    std::unique_ptr<platform::JavaBridge> previousBridge_;
};
