/*
 * Turns the end of a match into screens and leads from them into the next one. Two scene events
 * drive it: StageWon starts SuccessGame, which waits before showing the stage-won screen, and
 * MatchOverRequested shows the match-over screen at once. The buttons wired in BuildScreen either
 * prepare GameManager's mode flags and hand over to MatchStartFlow's startGame, or return to the
 * dead scene. The results popup is filled from the saved last-match figures and opens without
 * hiding the match-over screen.
 */
#include "game/match/flows/ResultsFlow.h"

#include "engine/core/Log.h"
#include "engine/ui/ScreenTransition.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"

namespace game {

using engine::ui::ScreenTransition;

void ResultsFlow::BuildScreen(engine::SceneObject& canvasRoot) {
    gameSuccessScene = LayoutLoader::Load(canvasRoot, "gameSuccessScene",
                                          {{"NextLevel", [this] { OnNextLevelButtonClick(); }},
                                           {"BackHome", [this] { OnBackHomeButtonClick(); }}});
    gameFailedScene = LayoutLoader::Load(canvasRoot, "gameFailedScene",
                                         {{"Restart", [this] { OnRestartButtonClick(); }},
                                          {"BackHome", [this] { OnBackHomeButtonClick(); }},
                                          {"Results", [this] { GetMatchResults(); }}});
    matchResult = LayoutLoader::Load(canvasRoot, "matchResult", {{"Close", [this] { CloseMatchResults(); }}});
    screen = gameFailedScene;
    // The score texts live in these layouts but are handed to GameManager, so the layouts must be
    // loaded first. Without a GameManager the screens still load and only this hand-over is left
    // out.
    if (GameManager* gm = Gm()) {
        gm->gameFailedSceneScoreText = gameFailedScene.Find("gameFailedSceneScoreText");
        gm->gameSuccessSceneScoreText = gameSuccessScene.Find("gameSuccessSceneScoreText");
    }
}

void ResultsFlow::OnCreate() {
    // An instance whose claim is refused leaves before subscribing, so it does not react to match
    // events.
    if (!Claim(this)) return;
    stageWon_ = GetScene().Events().Subscribe<StageWon>([this](const StageWon&) { StartCoroutine(SuccessGame()); });
    matchOver_ = GetScene().Events().Subscribe<MatchOverRequested>([this](const MatchOverRequested&) { ShowMatchOver(); });
}

void ResultsFlow::OnDestroy() { Release(this); }

engine::Task ResultsFlow::SuccessGame() {
    // GameManager is looked up after the wait and not before it, so the pointer is not held across
    // the delay; if it is gone by then, no screen changes.
    co_await engine::WaitSeconds{kStageWonDelay};
    GameManager* gm = Gm();
    if (!gm) co_return;
    ScreenTransition::Hide(gm->inGameScene);
    ScreenTransition::Show(gameSuccessScene.root);
    if (gm->playerObject) gm->playerObject->SetActive(false);
    engine::Log::Debug("闯关成功");
}

void ResultsFlow::OnNextLevelButtonClick() {
    GameManager* gm = Gm();
    if (!gm) return;
    ScreenTransition::Hide(gameSuccessScene.root);
    // SURVIVE keeps its timer and display flags untouched; the other modes start the next stage
    // with a full match time and the level shown in place of the time.
    if (gm->gameModel != GameModel::SURVIVE) {
        gm->timer = GameManager::kMatchTime;
        gm->isShowTime = false;
        gm->isShowLevel = true;
    }
    // The level comes from the stored value, so whatever advances the stage must have written it
    // before this button is pressed. With nothing stored it falls back to 1.
    gm->currentLevel = Stored::Int("LEVEL", 1);
    Hud::SetText(gm->levelText, MatchStartFlow::StageText(gm->currentLevel));
    Stored::SetInt("StartBiggerReady", 1);
    if (gm->playerController) gm->playerController->isStartingFromRevive = false;
    if (MatchStartFlow* start = MatchStartFlow::Instance()) start->startGame();
}

void ResultsFlow::OnRestartButtonClick() {
    GameManager* gm = Gm();
    if (!gm) return;
    SaveManager* save = SaveManager::Instance();
    // Puts the remembered skin back as the equipped one before the match starts. An empty name
    // leaves the current choice alone.
    if (!gm->LastSkinName.empty() && save) save->state.equippedSkinName = gm->LastSkinName;
    FlowAds::RequestNativeInterstitialAd();
    FlowAds::ClosePatchAd(FlowAds::kPatchMatchOver);
    ScreenTransition::Hide(gameFailedScene.root);
    // The display flags are set again for each mode: TIME shows the clock, LEVEL shows the stage
    // and ENDLESS shows neither. SURVIVE clears only its own flag and leaves the timer as it is.
    switch (gm->gameModel) {
        case GameModel::TIME:
            gm->timer = GameManager::kMatchTime;
            gm->isShowTime = true;
            gm->isShowLevel = false;
            break;
        case GameModel::ENDLESS:
            gm->timer = GameManager::kMatchTime;
            gm->isShowTime = gm->isShowLevel = false;
            break;
        case GameModel::LEVEL:
            gm->timer = GameManager::kMatchTime;
            gm->isShowTime = false;
            gm->isShowLevel = true;
            break;
        case GameModel::SURVIVE: gm->isShowSurvive = 0; break;
    }
    Stored::SetInt("StartBiggerReady", 1);
    if (gm->playerController) gm->playerController->isStartingFromRevive = false;
    // Scores are cleared and the roster reset before startGame, so the new match does not begin
    // with the points of the last one.
    for (Cat* cat : gm->cats) cat->progress.score = 0;
    gm->ResetCatRoster();
    if (MatchStartFlow* start = MatchStartFlow::Instance()) start->startGame();
}

void ResultsFlow::OnBackHomeButtonClick() {
    GameManager* gm = Gm();
    if (!gm) return;
    // Both end screens use this handler, so it hides both of them, whichever one the press came
    // from.
    FlowAds::ClosePatchAd(FlowAds::kPatchMatchOver);
    ScreenTransition::Hide(gameFailedScene.root);
    ScreenTransition::Hide(gameSuccessScene.root);
    Stored::SetInt("StartBiggerReady", 1);
    if (gm->playerController) gm->playerController->isStartingFromRevive = false;
    FlowAds::RequestNativeInterstitialAd();
    ScreenTransition::Show(gm->deadScene);
}

void ResultsFlow::GetMatchResults() {
    FlowAds::RequestNativeInterstitialAd();
    FlowAds::OnUpdateBannerPaused(true);
    // The values are written before the popup is shown, so it does not appear with the figures of
    // an earlier match.
    FillMatchResults();
    ScreenTransition::Show(matchResult.root);
    FlowAds::RequestWaterFallPatchAd(FlowAds::kPatchResults, [] { engine::Log::Debug("贴片关闭"); });
}

void ResultsFlow::CloseMatchResults() {
    // Closes only the results ad. The match-over ad has its own id and is closed by the restart
    // and home buttons.
    FlowAds::ClosePatchAd(FlowAds::kPatchResults);
    ScreenTransition::Hide(matchResult.root);
    FlowAds::RequestNativeInterstitialAd();
}

void ResultsFlow::ShowMatchOver() { ScreenTransition::Show(gameFailedScene.root); }

// The popup shows the match just played, as the death sequence recorded it.
void ResultsFlow::FillMatchResults() {
    SaveManager* save = SaveManager::Instance();
    // Without a save the texts keep what they had. With one, a survive time of 75 and a combo of 4
    // read "75s" and "x4".
    if (!save) return;
    const SaveState& s = save->state;
    Hud::SetText(matchResult.Find("KillValue"), std::to_string(s.lastKill));
    Hud::SetText(matchResult.Find("ScoreValue"), std::to_string(s.lastScore));
    std::string time = std::to_string(s.lastSurviveTime);
    time += "s";
    std::string combo = "x";
    combo += std::to_string(s.lastMaxCombo);
    Hud::SetText(matchResult.Find("TimeValue"), time);
    Hud::SetText(matchResult.Find("ComboValue"), combo);
    Hud::SetText(matchResult.Find("BestScoreValue"), std::to_string(s.bestScore));
}

}  // namespace game
