/*
 * Drives the steps that follow the player's death. A PlayerDeathSequence event starts a coroutine
 * that records results, sends analytics and then either offers a revive or goes on to the score
 * and the lottery. On an offer the coroutine ends and the popup's buttons take over: Revive leads
 * through a rewarded video to revive(), Decline to CloseRevive(), which catches up on the skipped
 * steps. The match values live in the GameManager, whose temp fields carry them over the restart;
 * the stored key StartBiggerReady helps decide whether a revive is offered.
 */
#include "game/match/flows/DeathFlow.h"

#include "engine/core/Log.h"
#include "engine/ui/ScreenTransition.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/FlowServices.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"
#include "game/social/Utils.h"
#include "game/skins/SkinController.h"

namespace game {

using engine::ui::ScreenTransition;

namespace {

std::string Seconds(int s) { return std::to_string(s) + "s"; }
std::string Combo(int c) {
    std::string text = "x";
    text += std::to_string(c);
    return text;
}

// With no skin equipped the first of the list stands in; an empty list gives an empty header.
std::string EquippedHeader(const GameManager& gm) {
    for (const SkinController* skin : gm.skinsList)
        if (skin->IsEquipped()) return skin->header;
    return gm.skinsList.empty() ? std::string() : gm.skinsList[0]->header;
}

}  // namespace

void DeathFlow::BuildScreen(engine::SceneObject& canvasRoot) {
    Load(canvasRoot, "getPreviousLevelPopup",
         {{"Revive", [this] { ShowIncentivizedAd(); }}, {"Decline", [this] { CloseGetPreviousLevelPopup(); }}});
}

void DeathFlow::OnCreate() {
    if (!Claim(this)) return;
    start_ = GetScene().Events().Subscribe<PlayerDeathSequence>(
        [this](const PlayerDeathSequence&) { RestartCoroutine(sequence_, getDeadSceneCourutine()); });
}

void DeathFlow::OnDestroy() { Release(this); }

bool DeathFlow::RevivePopupShown() const { return ScreenTransition::Shown(screen.root); }

// With a manager present the sequence has four endings: the rating popup, a taken screenshot, the
// revive offer and the full run to the lottery. Each calls ClosingSteps() last, and only the full
// run publishes LotteryRequested itself.
engine::Task DeathFlow::getDeadSceneCourutine() {
    GameManager* gm = Gm();
    if (!gm) co_return;
    // Step 0.
    gm->RequestReward = true;
    co_await engine::WaitSeconds{kStepWait};

    // Step 1.
    GetScene().Events().Publish(ScreenshotButtonSlide{false});
    // Rating starts when the session count reaches 3. A rated game gets the share offer; otherwise
    // the popup needs a match above both limits and the stored mark RatePopUpShowed at 0, which is
    // then set so that it doesn't come up again.
    if (Utils::SessionCount() > 2) {
        if (gm->isRated) {
            GetScene().Events().Publish(RateOfferShown{RateOfferShown::Offer::ShowShare});
        } else if (gm->playerDieTime > kRateSurviveTime && gm->playerScore > kRateScore &&
                   Stored::Int("RatePopUpShowed", 0) == 0) {
            gm->ratePopUpShowed = true;
            ScreenTransition::Hide(gm->inGameScene);
            ScreenTransition::Hide(gm->deadScene);
            GetScene().Events().Publish(RateOfferShown{RateOfferShown::Offer::ShowPopup});
            Stored::SetInt("RatePopUpShowed", 1);
        } else {
            GetScene().Events().Publish(RateOfferShown{RateOfferShown::Offer::HideAll});
        }
    }
    Hud::SetText(gm->mainSceneInputField, Stored::String("PlayerName"));
    // Has to run before the branches below: the analytics it sends read isStartingFromRevive,
    // which they may clear.
    RecordResults();
    gm->QueueSkinsUnlockedByMatch();
    PlayerController* input = gm->playerController;
    const bool revived = input && input->isStartingFromRevive;

    if (gm->ratePopUpShowed) {
        // A death without a revive behind it stores 1, which lets a later death offer one; a death
        // after a revive clears the flag and leaves the stored value as it is.
        if (revived)
            input->isStartingFromRevive = false;
        else
            Stored::SetInt("StartBiggerReady", 1);
        const int used = gm->player ? gm->player->skillState.ultimateClickCount : 0;
        FlowServices::SendEvent("GD_Player_GameResult_UltimateUsed", used);
        FlowServices::LogGD_PlayerEvent("GameResult", "UltimateUsed", "", used);
        gm->ShowNextUnlockedSkin();
        ClosingSteps();
        co_return;
    }
    if (gm->screenshotTaken) {
        TakeSnapshot();
        ClosingSteps();
        co_return;
    }
    ScreenTransition::Hide(gm->inGameScene);
    engine::Log::Debug(std::string("可以么复活 + ") + (revived ? "True" : "False"));
    FlowAds::RequestNativeInterstitialAd();
    // An offer needs a score of at least 0, a run that wasn't revived and a stored 1. While the
    // key is at its default 0, a death goes on without an offer and stores the 1 further down.
    if (gm->playerScore < 0 || revived || Stored::Int("StartBiggerReady", 0) != 1) {
        if (SaveManager* save = SaveManager::Instance()) {
            save->AddInterstitialCount();
            FlowServices::SetInterstitialUserProperty(save->state.interstitialCount);
        }
        co_await engine::WaitSeconds{kStepWait};
    } else {
        // The snapshot comes first because the popup shows its values. The lottery request is left
        // to CloseRevive(), as the player hasn't decided yet.
        TakeSnapshot();
        getRevivePopup();
        gm->isShowLevel = gm->isShowTime = false;
        engine::Log::Debug("你要不要复活");
        ClosingSteps();
        co_return;
    }

    // Step 2.
    gm->ShowNextUnlockedSkin();
    if (revived)
        input->isStartingFromRevive = false;
    else
        Stored::SetInt("StartBiggerReady", 1);
    gm->isShowLevel = gm->isShowTime = false;
    SetMatchOverScore();
    co_await engine::WaitSeconds{kStepWait};

    // Step 3.
    GetScene().Events().Publish(LotteryRequested{});
    ClosingSteps();
}

// Writes the results to the texts, the save and the analytics; a GameManager must exist. Without a
// SaveManager only the last-result texts are set and no analytics go out.
void DeathFlow::RecordResults() {
    GameManager& gm = *Gm();
    const int kills = gm.playerKillCount, score = gm.playerScore, combo = gm.playerMaxCombo;
    // Cut to whole seconds: 83.9 becomes 83 in the texts, the save and the record test.
    const int t = static_cast<int>(gm.playerDieTime);
    Hud::SetText(gm.lastKillText, std::to_string(kills));
    Hud::SetText(gm.lastPlayerScoreText, std::to_string(score));
    Hud::SetText(gm.lastSurviveTimeText, Seconds(t));
    Hud::SetText(gm.lastMaxComboText, Combo(combo));
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    SaveManager::Batch stored(*save);  // the results are stored in one write
    save->SetLastKill(kills);
    save->SetLastScore(score);
    save->SetLastSurviveTime(t);
    save->SetLastMaxCombo(combo);
    SaveState& s = save->state;
    // Only a strictly higher value is a record: with a best of 12, 12 kills report nothing and 13
    // do. The three tests below follow the same rule.
    if (kills > s.bestKill) {
        save->SetBestKill(kills);
        FlowServices::SendEvent("GD_Player_Best_Kills", kills);
        FlowServices::LogGD_PlayerEvent("Best", "Kills", "", kills);
        FlowServices::SetCustomDimension(1, kills);
        FlowServices::SendKillCount(kills);
    }
    if (score > s.bestScore) {
        save->SetBestScore(score);
        FlowServices::SendEvent("GD_Player_Best_Score", score);
        FlowServices::LogGD_PlayerEvent("Best", "Score", "", score);
        FlowServices::SetCustomDimension(2, score);
        FlowServices::SendHighscore(score);
    }
    if (t > s.bestSurviveTime) {
        save->SetBestSurviveTime(t);
        FlowServices::SendEvent("GD_Player_Best_SurvivalTime", t);
        FlowServices::LogGD_PlayerEvent("Best", "SurvivalTime", "", t);
        FlowServices::SetCustomDimension(3, t);
        FlowServices::SendBestSurviveTime(t);
    }
    if (combo > s.bestMaxCombo) {
        save->SetBestMaxCombo(combo);
        FlowServices::SendEvent("GD_Player_Best_MaxCombo", combo);
        FlowServices::LogGD_PlayerEvent("Best", "MaxCombo", "", combo);
        FlowServices::SendMaxCombo(combo);
    }
    // Read through the reference after the setters above, to pick up what they changed in the
    // state.
    Hud::SetText(gm.bestKillText, std::to_string(s.bestKill));
    Hud::SetText(gm.bestPlayerScoreText, std::to_string(s.bestScore));
    Hud::SetText(gm.bestSurviveTimeText, Seconds(s.bestSurviveTime));
    Hud::SetText(gm.bestMaxComboText, Combo(s.bestMaxCombo));
    SendMatchAnalytics("", "");
    SendMatchAnalytics("_", EquippedHeader(gm));
}

// The six result events, once without and once with the equipped skin's header.
void DeathFlow::SendMatchAnalytics(const std::string& suffix, const std::string& header) {
    GameManager& gm = *Gm();
    const bool revived = gm.playerController && gm.playerController->isStartingFromRevive;
    const int t = static_cast<int>(gm.playerDieTime);
    // Survival time goes out twice, once plainly and once under a name that tells revived runs
    // from the others.
    const std::string survival = revived ? "SurvivalTimeRevived" : "SurvivalTimeNoRevived";
    const std::pair<std::string, int> stats[] = {{"Kills", gm.playerKillCount}, {"Level", gm.playerCurrentLevel},
                                                 {"Score", gm.playerScore},     {"SurvivalTime", t},
                                                 {survival, t},                 {"MaxCombo", gm.playerMaxCombo}};
    for (const auto& [stat, value] : stats) {
        // For kills with suffix "_" and header "Red" the name is "GD_Player_GameResult_Kills_Red";
        // with both empty it ends at "Kills".
        FlowServices::SendEvent("GD_Player_GameResult_" + stat + suffix + header, value);
        FlowServices::LogGD_PlayerEvent("GameResult", stat, header, value);
    }
}

// Copies the results into the temp fields, from which revive() restores them. The time loses its
// fraction, so a match of 83.9 seconds resumes at 83.
void DeathFlow::TakeSnapshot() {
    GameManager& gm = *Gm();
    gm.tempPlayerDieTime = static_cast<int>(gm.playerDieTime);
    gm.tempPlayerScore = gm.playerScore;
    gm.tempPlayerKill = gm.playerKillCount;
    gm.tempPlayerMaxCombo = gm.playerMaxCombo;
    gm.tempPlayerCurrentLevel = gm.playerCurrentLevel;
    gm.tempPlayerMaxHealth = gm.playerMaxHealth;
    gm.tempPlayerBodySize = gm.playerBodySize;
}

// Zeroes the results but sets level 1 and the minimum body size. The health depends on the caller:
// catMaxHealth after a revive, catMinHealth after a declined one.
void DeathFlow::ClearSnapshot(float maxHealth) {
    GameManager& gm = *Gm();
    gm.tempPlayerDieTime = gm.tempPlayerScore = gm.tempPlayerKill = gm.tempPlayerMaxCombo = 0;
    gm.tempPlayerCurrentLevel = 1;
    gm.tempPlayerBodySize = gm.tuning.minBodySize;
    gm.tempPlayerMaxHealth = maxHealth;
}

void DeathFlow::SetMatchOverScore() {
    GameManager& gm = *Gm();
    const int score = gm.player ? gm.player->progress.score : gm.playerScore;
    switch (gm.gameModel) {
        case GameModel::TIME:
        case GameModel::ENDLESS: Hud::SetText(gm.gameFailedSceneScoreText, std::to_string(score)); break;
        case GameModel::LEVEL:
            Hud::SetText(gm.gameFailedSceneScoreText, MatchStartFlow::StageText(Stored::Int("LEVEL", 0)));
            break;
        // This mode writes no score text here; it only sets its revive counter back to 0.
        case GameModel::SURVIVE: gm.isShowSurvive = 0; break;
    }
}

void DeathFlow::ClosingSteps() {
    GameManager& gm = *Gm();
    GetScene().Events().Publish(SkinButtonRefresh{});
    SaveManager* save = SaveManager::Instance();
    if (save && save->state.isFirstPlay) save->SetFirstPlay(false);
    // revive() returns early while this object is active, so switching it off here is what makes a
    // revive possible.
    if (gm.playerObject) gm.playerObject->SetActive(false);
    gm.isStartBiggerReady = true;
    GameManager::OnGameEnd.Invoke();
}

// Expects a fresh snapshot. Setting RequestReward arms the Revive button, whose clicks
// ShowIncentivizedAd() ignores otherwise.
void DeathFlow::getRevivePopup() {
    GameManager& gm = *Gm();
    Hud::SetText(screen.Find("reviveScoreText"), std::to_string(gm.tempPlayerScore));
    Hud::SetText(screen.Find("reviveKillText"), std::to_string(gm.tempPlayerKill));
    ScreenTransition::Show(screen.root);
    FlowAds::RequestWaterFallPatchAd(FlowAds::kPatchRevive);
    gm.RequestReward = true;
}

void DeathFlow::ShowIncentivizedAd() {
    GameManager* gm = Gm();
    if (!gm || !gm->RequestReward) return;
    // Cleared before the request, so a second click while the video is pending asks for nothing;
    // the callback sets it again.
    gm->RequestReward = false;
    FlowAds::RequestRewardVideoAd([this] {
        if (GameManager* g = Gm()) g->RequestReward = true;
        OnPlayerRevivalAward();
        engine::Log::Debug("WD+激励视频关闭");
    });
}

void DeathFlow::OnPlayerRevivalAward() {
    GameManager& gm = *Gm();
    engine::Log::Debug("复活成功");
    FlowAds::ClosePatchAd(FlowAds::kPatchRevive);
    FlowAds::RequestNativeInterstitialAd();
    ScreenTransition::Hide(screen.root);
    if (SaveManager* save = SaveManager::Instance()) save->AddRewardedCount();
    gm.timer = GameManager::kMatchTime;
    switch (gm.gameModel) {
        case GameModel::TIME:
            gm.isShowTime = true;
            gm.isShowLevel = false;
            break;
        case GameModel::ENDLESS: gm.isShowTime = gm.isShowLevel = false; break;
        case GameModel::LEVEL:
            gm.isShowTime = false;
            gm.isShowLevel = true;
            break;
        case GameModel::SURVIVE:
            // Counts the revives of this mode: 0 becomes 1 and 1 becomes 2, other values are only
            // logged. revive() reads the counter, so it is raised first.
            if (gm.isShowSurvive == 0 || gm.isShowSurvive == 1)
                ++gm.isShowSurvive;
            else
                engine::Log::Debug("复活出错:::" + std::to_string(gm.isShowSurvive));
            break;
    }
    revive();
}

void DeathFlow::revive() {
    GameManager& gm = *Gm();
    if (!gm.playerObject || gm.playerObject->ActiveSelf()) return;
    PlayerController* input = gm.playerController;
    bool fromRevive = true;
    if (gm.gameModel == GameModel::SURVIVE) {
        engine::Log::Debug("当前复活次数:::" + std::to_string(gm.isShowSurvive));
        // The first revive in SURVIVE mode (counter 1) gives false and stores StartBiggerReady as
        // 1, so the next death can offer another; the second (counter 2) gives true and stores 0.
        // In the other modes the first revive already stores 0.
        fromRevive = gm.isShowSurvive > 1;
    }
    if (input) input->isStartingFromRevive = fromRevive;
    Stored::SetInt("StartBiggerReady", fromRevive ? 0 : 1);
    ScreenTransition::Hide(screen.root);
    gm.isStartBiggerReady = false;
    if (MatchStartFlow* start = MatchStartFlow::Instance()) start->startGame(true);
    // Restored after startGame(), so the snapshot overrides whatever the start put into these
    // fields.
    gm.playerKillCount = gm.tempPlayerKill;
    gm.playerScore = gm.tempPlayerScore;
    gm.playerMaxHealth = gm.tempPlayerMaxHealth;
    gm.playerBodySize = gm.tempPlayerBodySize;
    gm.playerMaxCombo = gm.tempPlayerMaxCombo;
    gm.playerCurrentLevel = gm.tempPlayerCurrentLevel;
    gm.playerDieTime = static_cast<float>(gm.tempPlayerDieTime);
    Hud::SetText(gm.playerboardComboText, std::to_string(gm.tempPlayerMaxCombo));
    if (input)
        input->getPreviousLevel(gm.tempPlayerScore, gm.tempPlayerBodySize, gm.tempPlayerMaxHealth,
                                gm.tempPlayerCurrentLevel);
    // Comes last because the calls above still read the temp fields.
    ClearSnapshot(gm.tuning.catMaxHealth);
}

void DeathFlow::CloseGetPreviousLevelPopup() {
    FlowAds::RequestNativeInterstitialAd();
    FlowAds::ClosePatchAd(FlowAds::kPatchRevive);
    FlowServices::SendEvent("UI_Button_RevivePopup_No");
    FlowServices::LogUI_ButtonEvent("RevivePopup", "No", "");
    CloseRevive(false);
}

// Finishes a death that ended in an offer: drops the snapshot and makes up for the unlocked skin,
// the score text and the lottery request that the sequence left out. The argument has no effect.
void DeathFlow::CloseRevive(bool /*isSuccess*/) {
    GameManager& gm = *Gm();
    ScreenTransition::Hide(screen.root);
    ClearSnapshot(gm.tuning.catMinHealth);
    gm.isStartBiggerReady = false;
    gm.ShowNextUnlockedSkin();
    const int score = gm.player ? gm.player->progress.score : gm.playerScore;
    switch (gm.gameModel) {
        case GameModel::TIME:
        case GameModel::ENDLESS: Hud::SetText(gm.gameFailedSceneScoreText, std::to_string(score)); break;
        case GameModel::SURVIVE:
            Hud::SetText(gm.gameFailedSceneScoreText, std::to_string(score));
            gm.isShowSurvive = 0;
            break;
        case GameModel::LEVEL:
            Hud::SetText(gm.gameFailedSceneScoreText, MatchStartFlow::StageText(Stored::Int("LEVEL", 0)));
            break;
    }
    GetScene().Events().Publish(LotteryRequested{});
}

// Counts as a decline while the popup is shown; at other times nothing happens, so no second
// lottery request goes out.
void DeathFlow::AdManager_OnRewardedAdRemoved() {
    if (RevivePopupShown()) CloseGetPreviousLevelPopup();
}

}  // namespace game
