// Shows one menu screen or popup of the real game as a player meets it, and writes the frame as PNG.
// The screen is opened through the game's own operations a little after start; headless unless asked.
//   menushot --screen skins --screenshot skins.png [--after 1.5] [--data-dir DIR]
// Screens: first, home, tutorial1, tutorial2, rate, skins, colour, skinad, skinad-cooldown, skill, unlock,
// screenshot-popup, flash, pause, toast, name.
#include <CLI/CLI.hpp>

#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenTransition.h"
#include "game/MatchScene.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/MatchRun.h"
#include "game/match/SkinAdCooldown.h"
#include "game/match/Tutorial.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/PauseFlow.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinController.h"

namespace {

using game::GameManager;
using game::MenusFlow;
using game::SkinScreenFlow;

game::SkinController* Skin(const std::string& name) {
    for (game::SkinController* skin : GameManager::Instance->skinsList)
        if (skin->skinName == name) return skin;
    return nullptr;
}

void Card(int index) {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->SetStripPosition(-SkinScreenFlow::kCardPitch * index);
}

const std::map<std::string, std::function<void()>>& Openers() {
    static const std::map<std::string, std::function<void()>> openers{
        {"first", [] {}},
        {"home", [] {}},
        {"name", [] {
             MenusFlow* menus = MenusFlow::Instance();
             menus->homeNameField->ActivateInputField();
             menus->homeNameField->SetText("小猫咪");
         }},
        {"tutorial1", [] { MenusFlow::Instance()->getTutorialScene(false); }},
        {"tutorial2", [] {
             MenusFlow* menus = MenusFlow::Instance();
             menus->getTutorialScene(false);
             menus->tutorialMobileAttack->OpenNextTutorial();
         }},
        {"rate", [] {
             GameManager* gm = GameManager::Instance;
             engine::ui::ScreenTransition::Hide(gm->deadScene);
             MenusFlow::Instance()->ApplyRateOffer(game::RateOfferShown::Offer::ShowPopup);
         }},
        {"skins", [] { GameManager::Instance->getSkinsScene(); }},
        {"colour", [] {
             game::Stored::SetInt("SlideToPositionbuild9Update", 1);
             GameManager::Instance->getSkinsScene();
             Skin("defaultSkin")->equipSkin();
             Card(0);
         }},
        {"locked", [] {
             game::Stored::SetInt("SlideToPositionbuild9Update", 1);
             GameManager::Instance->getSkinsScene();
             Card(3);
         }},
        {"skinad", [] {
             GameManager::Instance->getSkinsScene();
             game::SkinController* skin = Skin("gangsta");
             GameManager::Instance->GetSkinAdPanel(skin->skinName, skin->adWatchCount, skin);
         }},
        {"skinad-cooldown", [] {
             GameManager::Instance->getSkinsScene();
             game::SkinController* skin = Skin("gangsta");
             game::Stored::SetInt(game::SkinAdCooldown::CountKey(skin->skinName), 1);
             game::Stored::SetString(game::SkinAdCooldown::TimeKey(skin->skinName),
                                     game::SkinAdCooldown::Encode(game::SkinAdCooldown::Clock::now() -
                                                                  std::chrono::hours(3)));
             GameManager::Instance->GetSkinAdPanel(skin->skinName, skin->adWatchCount, skin);
         }},
        {"skill", [] {
             GameManager::Instance->getSkinsScene();
             SkinScreenFlow::Instance()->OpenSkillPopup(Skin("ninja"));
         }},
        {"unlock", [] { SkinScreenFlow::Instance()->StartUnlockScreen(Skin("witch")); }},
        {"toast", [] { GameManager::Instance->ShowToast(GameManager::Instance->tuning.closeToastText); }},
    };
    return openers;
}

// Opens the screen at `at` seconds; the match screens start a match first and act later.
class Opener : public engine::Component {
public:
    std::string screen;
    float at = 0.6f;

    void OnUpdate() override {
        if (done_ || engine::Time::Now() < at || !GameManager::Instance) return;
        done_ = true;
        auto it = Openers().find(screen);
        if (it != Openers().end()) it->second();
    }

private:
    bool done_ = false;
};

// In a running match: the pause overlay, the flash and the screenshot popup.
class MatchOpener : public engine::Component {
public:
    std::string screen;
    float at = 5;

    void OnUpdate() override {
        if (done_ || engine::Time::Now() < at) return;
        MenusFlow* menus = MenusFlow::Instance();
        if (screen == "pause") {
            engine::Input::QueueKey(engine::Key::P, true);
        } else if (screen == "flash") {
            menus->takeScreenshot();
        } else if (screen == "screenshot-popup") {
            menus->takeScreenshot();
            popupAt_ = engine::Time::Now() + 2.5;
        }
        done_ = true;
    }
    void OnLateUpdate() override {
        if (popupAt_ > 0 && engine::Time::Now() >= popupAt_) {
            popupAt_ = -1;
            MenusFlow::Instance()->getScreenshotScreen();
        }
    }

private:
    bool done_ = false;
    double popupAt_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Screenshot of one menu screen or popup"};
    engine::AppOptions options;
    options.Register(cli);
    std::string screen = "home";
    float after = 1.2f;
    bool windowed = false;
    cli.add_option("--screen", screen, "first, home, name, tutorial1, tutorial2, rate, skins, colour, locked, skinad, "
                                       "skinad-cooldown, skill, unlock, toast, pause, flash, screenshot-popup");
    cli.add_option("--after", after, "Seconds after opening that the frame is taken")->check(CLI::NonNegativeNumber);
    cli.add_flag("--windowed", windowed, "Open a window instead of running headless");
    CLI11_PARSE(cli, argc, argv);
    bool inMatch = screen == "pause" || screen == "flash" || screen == "screenshot-popup";
    options.headless = !windowed;
    float at = inMatch ? 5.0f : 0.6f;
    float extra = screen == "screenshot-popup" ? 2.5f : 0.0f;
    options.seconds = at + after + extra;
    try {
        engine::Application app(options);
        game::MatchRun run;
        run.endless = inMatch;
        run.autoplay = inMatch;
        int code = app.Run([&](engine::Scene& scene) {
            game::MatchScene::Build(scene);
            if (screen != "first" && game::SaveManager::Instance()) {
                game::SaveManager& save = *game::SaveManager::Instance();
                save.state.isFirstPlay = false;
                save.state.lastKill = 3;
                save.state.lastScore = 1250;
                save.state.lastSurviveTime = 74;
                save.state.lastMaxCombo = 4;
                save.state.bestKill = 7;
                save.state.bestScore = 4820;
                save.state.bestSurviveTime = 191;
                save.state.bestMaxCombo = 6;
                save.state.totalKillCount = 12;
                save.Save();
                game::Stored::SetInt("TutorialSeen", 1);
            }
            run.Setup(scene);
            engine::SceneObject& object = scene.CreateObject("MenuShot", nullptr, false);
            if (inMatch) {
                auto& opener = object.AddComponent<MatchOpener>();
                opener.screen = screen;
                opener.at = at;
            } else {
                auto& opener = object.AddComponent<Opener>();
                opener.screen = screen;
                opener.at = at;
            }
            object.SetActive(true);
        });
        run.Finish(engine::Random::CurrentSeed(), app.RunTime());
        return code;
    } catch (const std::exception& e) {
        std::cerr << "menushot stopped: " << e.what() << "\n";
        return 1;
    }
}
