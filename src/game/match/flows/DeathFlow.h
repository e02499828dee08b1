#pragma once
// What follows the player's knock-out: the death sequence that records the match (last and best
// results, analytics, leaderboards, skins whose goal the match met), the revive popup with its
// rewarded video, the revive itself, and the way on to the lottery when no revive follows.
#include "engine/core/Coroutine.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/match/flows/MatchFlow.h"

namespace game {

class DeathFlow : public MatchFlow, public engine::SceneSingleton<DeathFlow> {
public:
    static constexpr float kStepWait = 0.5f;
    // Thresholds of the rate offer at a death.
    static constexpr float kRateSurviveTime = 2000000;
    static constexpr int kRateScore = 30000000;

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void OnCreate() override;
    void OnDestroy() override;

    engine::Task getDeadSceneCourutine();
    void getRevivePopup();
    void ShowIncentivizedAd();
    void OnPlayerRevivalAward();
    void revive();
    void CloseGetPreviousLevelPopup();
    void CloseRevive(bool isSuccess);
    void AdManager_OnRewardedAdRemoved();
    bool RevivePopupShown() const;
    bool Running() const { return sequence_.IsRunning(); }

private:
    void RecordResults();
    void SendMatchAnalytics(const std::string& suffix, const std::string& header);
    void TakeSnapshot();
    void ClearSnapshot(float maxHealth);
    void SetMatchOverScore();
    void ClosingSteps();

    engine::Coroutine sequence_;
    engine::Subscription start_;
};

}  // namespace game
