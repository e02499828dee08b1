#pragma once
// The end screens of a match and their buttons: the stage-won screen of LEVEL with the next stage,
// the match-over screen with restart and back home, and the match results popup.
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/match/flows/MatchFlow.h"
#include "engine/core/EventBus.h"

namespace game {

class ResultsFlow : public MatchFlow, public engine::SceneSingleton<ResultsFlow> {
public:
    static constexpr float kStageWonDelay = 1;

    ScreenLayout gameSuccessScene;
    ScreenLayout gameFailedScene;
    ScreenLayout matchResult;

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void OnCreate() override;
    void OnDestroy() override;

    engine::Task SuccessGame();
    void OnNextLevelButtonClick();
    void OnRestartButtonClick();
    void OnBackHomeButtonClick();
    void GetMatchResults();
    void CloseMatchResults();
    // The match-over screen after the lottery (or its skip).
    void ShowMatchOver();

private:
    void FillMatchResults();

    engine::Subscription stageWon_;
    engine::Subscription matchOver_;
};

}  // namespace game
