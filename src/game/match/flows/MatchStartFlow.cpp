/*
 * Takes a match from a mode button to a running fighter. ClickedPlayButton opens the panel and
 * arms two ways out of it, the start button and a trial skin pick; both end in StartTestSkinGame,
 * which sets the mode and calls startGame. The bool form of startGame does the real start and also
 * serves a revive. On the first match it asks for the tutorial instead of showing the player.
 * State is shared through GameManager, the save and the stored keys, so the mode has to be applied
 * before OnGameStart fires.
 */
#include "game/match/flows/MatchStartFlow.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/StartGameScene.h"
#include "game/match/TestSkin.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/FlowServices.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinController.h"

namespace game {

using engine::ui::ScreenTransition;

namespace {

SaveState* Save() {
    SaveManager* save = SaveManager::Instance();
    return save ? &save->state : nullptr;
}

}  // namespace

void MatchStartFlow::BuildScreen(engine::SceneObject& canvasRoot) {
    // The start button gets an empty action because ClickedPlayButton installs the real one once
    // the mode is known.
    Load(canvasRoot, "startGameScene", {{"Start", [] {}}});
    engine::SceneObject& panel = *screen.root;
    auto& scene = panel.AddComponent<StartGameScene>();
    startGameScene = &scene;
    scene.startGameButton = screen.Get<engine::ui::Button>("startGameButton");
    for (int i = 0; i < StartGameScene::kOffers; ++i) {
        // For i = 0 the layout must hold TestSkin0, TestSkin0Preview, TestSkin0Name and
        // TestSkin0Button.
        std::string id = "TestSkin" + std::to_string(i);
        engine::SceneObject& cardObject = screen.Part(id);
        auto& card = cardObject.AddComponent<TestSkin>();
        card.index = i;
        card.bg = cardObject.GetComponent<engine::ui::Image>();
        card.preview = screen.Get<engine::SkeletonGraphic>(id + "Preview");
        card.nameText = screen.Get<engine::ui::Text>(id + "Name");
        card.button = screen.Get<engine::ui::Button>(id + "Button");
        scene.testSkin[static_cast<size_t>(i)] = &card;
    }
    // The trial offers are scene data of the catalogue: the skins that are not free, with their colours.
    if (GameManager* gm = Gm()) {
        // The three lists grow together, so one index names the same skin in each; the action set
        // in ClickedPlayButton relies on this. Once kChoices skins are in, the rest are skipped.
        for (SkinController* skin : gm->skinsList) {
            if (skin->isDefaultSkin || static_cast<int>(scene.skinName.size()) >= StartGameScene::kChoices) continue;
            scene.skinName.push_back(skin->skinName);
            scene.displayName.push_back(skin->header.empty() ? skin->skinName : skin->header);
            scene.bgs.push_back(skin->backgroundColor);
        }
    }
}

void MatchStartFlow::OnCreate() {
    if (!Claim(this)) return;
}

void MatchStartFlow::OnDestroy() { Release(this); }

std::string MatchStartFlow::StageText(int stage) {
    std::string text = "当前关卡：";
    text += std::to_string(stage);
    return text;
}

std::string MatchStartFlow::PlayerNameFrom(const std::string& typed) {
    return typed.empty() ? std::string(kDefaultPlayerName) : typed;
}

// Arms the panel for `model` and shows it; the match starts later, from one of the two callbacks.
// Without a manager or panel the press does nothing.
void MatchStartFlow::ClickedPlayButton(const std::string& model) {
    GameManager* gm = Gm();
    if (!gm || !startGameScene) return;
    FlowAds::RequestNativeInterstitialAd();
    SaveState* save = Save();
    // Remembers the skin worn before the trial, since a pick below overwrites equippedSkinName.
    gm->LastSkinName = save && save->equippedSkinName ? *save->equippedSkinName : std::string();
    ScreenTransition::Show(screen.root);
    if (startGameScene->startGameButton) {
        // Without this, a listener from an earlier press would also run, with the mode chosen back
        // then.
        startGameScene->startGameButton->onClick.RemoveAllListeners();
        startGameScene->startGameButton->onClick.AddListener([this, model] { StartTestSkinGame(model); });
    }
    StartGameScene* panel = startGameScene;
    // An index outside skinName, such as -1, leaves the equipped skin as it is and still starts
    // the match.
    startGameScene->action = [this, panel, model](int k) {
        if (SaveState* s = Save(); s && k >= 0 && static_cast<size_t>(k) < panel->skinName.size())
            s->equippedSkinName = panel->skinName[static_cast<size_t>(k)];
        StartTestSkinGame(model);
    };
}

void MatchStartFlow::PlayWithRandomSkin() {
    if (GameManager* gm = Gm(); gm && gm->player) gm->player->playWithRandomSkin = true;
    // This text matches no mode in ApplyModel, so the current mode stays.
    ClickedPlayButton("GameManager");
}

void MatchStartFlow::ApplyModel(const std::string& model) {
    GameManager& gm = *Gm();
    if (model == "Time") {
        gm.gameModel = GameModel::TIME;
        Hud::SetShown(gm.levelTextUI, false);
        Hud::SetShown(gm.overTimeUI, true);
        gm.isShowTime = true;
    } else if (model == "EndLess") {
        gm.gameModel = GameModel::ENDLESS;
        Hud::SetShown(gm.levelTextUI, false);
        Hud::SetShown(gm.overTimeUI, false);
    } else if (model == "Level") {
        gm.gameModel = GameModel::LEVEL;
        Hud::SetShown(gm.levelTextUI, true);
        Hud::SetShown(gm.overTimeUI, false);
        gm.isShowLevel = true;
        // With nothing stored under LEVEL the first stage is shown, as 当前关卡：1.
        Hud::SetText(gm.levelText, StageText(Stored::Int("LEVEL", 1)));
        gm.currentLevel = Stored::Int("LEVEL", 1);
    } else if (model == "Survive") {
        gm.gameModel = GameModel::SURVIVE;
        Hud::SetShown(gm.levelTextUI, false);
        Hud::SetShown(gm.overTimeUI, false);
        gm.isShowLevel = gm.isShowTime = false;
        gm.isShowSurvive = 0;
    }
}

void MatchStartFlow::StartTestSkinGame(const std::string& model) {
    GameManager* gm = Gm();
    if (!gm) return;
    ScreenTransition::Hide(screen.root);
    ApplyModel(model);
    Stored::SetInt("StartBiggerReady", 1);
    for (Cat* cat : gm->cats) cat->progress.score = 0;
    FlowAds::OnUpdateBannerPaused(false);
    startGame();
}

void MatchStartFlow::startGame() {
    GameManager* gm = Gm();
    if (!gm) return;
    // An active player object means a match is running: the start is then skipped and just the
    // roster is reset.
    if (gm->playerObject && !gm->playerObject->ActiveSelf()) {
        Hud::SetText(gm->levelText, StageText(Stored::Int("LEVEL", 1)));
        startGame(false);
    }
    gm->ResetCatRoster();
}

// Does nothing while the player object is active, so a second press cannot restart a running
// match. A revive skips the play analytics and the combo and ultimate resets, and keeps the
// player's name.
void MatchStartFlow::startGame(bool returnFromRevive) {
    GameManager* gm = Gm();
    if (!gm || !gm->playerObject || gm->playerObject->ActiveSelf()) return;
    gm->screenShotButtonOpened = false;
    if (!returnFromRevive) {
        if (gm->player) gm->player->skillState.ultimateClickCount = 0;
        if (gm->playerController) gm->playerController->maxComboCount = 0;
        FlowServices::SendEvent("UI_Button_MainMenu_Play");
        FlowServices::LogUI_ButtonEvent("MainMenu", "Play", "");
        std::string header;
        // If several skins report equipped, the last one's header counts; if it ends up empty, the
        // first skin in the list supplies it.
        for (SkinController* skin : gm->skinsList)
            if (skin->IsEquipped()) header = skin->header;
        if (header.empty() && !gm->skinsList.empty()) header = gm->skinsList[0]->header;
        FlowServices::SendEvent("UI_Button_MainMenu_Play_" + header);
        FlowServices::LogUI_ButtonEvent("MainMenu", "Play", header);
    }
    if (Stored::Int("TutorialSeen", 0) != 0) {
        if (gm->player) {
            if (returnFromRevive) {
                gm->player->vitals.isReviving = true;
            } else {
                gm->player->vitals.isReviving = false;
                // An empty field gives 乔治, and the result is stored so MenusFlow can put it back
                // into the name fields.
                std::string name = PlayerNameFrom(Hud::GetText(gm->mainSceneInputField));
                gm->player->SetName(name);
                Stored::SetString("PlayerName", name);
            }
        }
        gm->playerDieTime = 0;
        gm->playerScore = 0;
        gm->playerKillCount = 0;
        gm->playerMaxCombo = 0;
        gm->playerCurrentLevel = 1;
        ShowPlayer();
    } else {
        // Stored before the tutorial opens, so the next press takes the branch above and shows the
        // player.
        Stored::SetInt("TutorialSeen", 1);
        if (GetScene().Events().SubscriberCount<TutorialRequested>() > 0)
            GetScene().Events().Publish(TutorialRequested{});
        else
            ScreenTransition::Show(gm->deadScene);  // a scene without the tutorial: play is pressed again at home
    }
    ScreenTransition::Hide(gm->mainScene);
    gm->screenshotTaken = false;
    GameManager::OnGameStart.Invoke();
}

void MatchStartFlow::ShowPlayer() {
    GameManager& gm = *Gm();
    // Killed before the text is hidden, or a tween still running could go on changing it.
    gm.ultimateTextAnim.ultimateTextSequence.Kill();
    Hud::SetShown(gm.ultimateTextAnim.ultimateText, false);
    ScreenTransition::Show(gm.inGameScene);
    // Clears input left over from the last match, which could move the new fighter by itself; the
    // joystick is reset for the same reason.
    engine::Input::SetVirtualAxis("Horizontal", 0);
    engine::Input::SetVirtualAxis("Vertical", 0);
    if (gm.inGameScene)
        if (engine::SceneObject* zone = gm.inGameScene->FindDescendant("JoystickZone"))
            if (auto* stick = zone->GetComponent<engine::Joystick>()) stick->ResetInput();
    gm.firstRankFlag = false;
    gm.playerObject->SetActive(true);
    if (auto* events = GetScene().GetSystem<engine::ui::EventSystem>()) events->pixelDragThreshold = kDragThreshold;
    ScreenTransition::Hide(gm.deadScene);
}

}  // namespace game
