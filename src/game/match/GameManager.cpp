/*
 * Holds the state of the match and its screens and drives them from creation through each frame.
 * OnCreate claims the single instance, then builds the skin lists that equipping and the unlock
 * queue rely on; OnStart spawns the fighters and pieces and picks the first screen. OnUpdate runs
 * the countdown, stage target, ranking, camera and back key. Many remaining methods just pass a
 * call on to a flow object or publish an event, and do nothing when that flow does not exist.
 * Saved progress comes from SaveManager, while small counters and flags sit in StoredSettings.
 */
#include "game/match/GameManager.h"
#include "game/match/NickNames.h"

#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenTransition.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/ui/Hud.h"
#include "game/match/SkinGoals.h"
#include "game/match/SpectatorCamera.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinController.h"
#include "game/ui/AudioManager.h"

namespace game {

namespace {

void Show(engine::SceneObject* object, bool shown) { engine::ui::ScreenTransition::Set(object, shown); }

bool Shown(const engine::SceneObject* object) { return engine::ui::ScreenTransition::Shown(object); }

// The default also answers when there is no settings store, so callers need no check of their own.
int StoredInt(const std::string& key, int defaultValue) {
    if (!engine::StoredSettings::HasInstance()) return defaultValue;
    return engine::StoredSettings::Instance().GetInt(key, defaultValue);
}

void StoreInt(const std::string& key, int value) {
    if (!engine::StoredSettings::HasInstance()) return;
    engine::StoredSettings::Instance().SetInt(key, value);
}

// Text followed by a number (written with += to keep clear of a false overflow warning of g++ 12).
std::string Concat(std::string head, const std::string& tail) {
    head += tail;
    return head;
}

// Points into the save manager's own state, so writes through it change that state directly; null
// when there is no save manager.
SaveState* Save() {
    SaveManager* save = SaveManager::Instance();
    return save ? &save->state : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- creation

void GameManager::OnCreate() {
    InitializeAudio();
    // A manager that fails to claim the instance stops here, before it listens to fighters or
    // touches the skins.
    if (!Claim(this)) return;
    ListenToFighters();
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(60);
    Hud::SetText(mainSceneInputField, "Mitzkin");
    FindFollowCamera();
    BindLeaderboardRows();
    // The order matters: EquipSavedSkin searches skinsList, and the unlock queue stores positions
    // in it, so the lists must be filled first.
    BuildSkinLists();
    EquipSavedSkin();
    QueueSkinsUnlockedBySavedRecords();
    Show(skinsButtonNewIcon, StoredInt(tuning.skinsNewIconPrefId, 0) == 0);
    Show(androidBackground, true);
    Show(androidBorder, true);
    Show(iosBackground, false);
    Show(iosBorder, false);
}

void GameManager::OnDestroy() { Release(this); }

void GameManager::FindFollowCamera() {
    // The controller's camera is preferred over the manager's own. The follow component is looked
    // for on the camera's parent, not on the camera itself.
    engine::SceneObject* camera = playerController ? playerController->gameCamera : gameCamera;
    engine::SceneObject* rig = camera ? camera->Parent() : nullptr;
    if (rig) follow2DCamera = rig->GetComponent<engine::FollowCamera2D>();
}

void GameManager::BindLeaderboardRows() {
    leaderboardNames.clear();
    leaderboardScores.clear();
    if (!leaderBoard) return;
    for (size_t i = 0; i < leaderBoard->ChildCount(); ++i) {
        engine::SceneObject& row = leaderBoard->Child(i);
        // A row that lacks a child still gets a null entry, so leaderboardNames and
        // leaderboardScores keep one entry per row and the same index means the same row in both.
        engine::SceneObject* nameHolder = row.ChildCount() > 2 ? &row.Child(2) : nullptr;
        leaderboardNames.push_back(nameHolder && nameHolder->ChildCount() > 0 ? &nameHolder->Child(0) : nullptr);
        leaderboardScores.push_back(row.ChildCount() > 1 ? &row.Child(1) : nullptr);
    }
}

void GameManager::BuildSkinLists() {
    skinsList.clear();
    adSkinsList.clear();
    skinRefList.clear();
    if (!skinsParent) return;
    SaveManager* save = SaveManager::Instance();
    // Lives until the method returns, so it spans the whole loop; it stays empty when there is no
    // save manager.
    std::optional<SaveManager::Batch> stored;  // the new skins' records are stored in one write
    if (save) stored.emplace(*save);
    for (size_t i = 0; i < skinsParent->ChildCount(); ++i) {
        auto* skin = skinsParent->Child(i).GetComponent<SkinController>();
        if (!skin) continue;
        skinsList.push_back(skin);
        skinRefList.push_back({skin->skinName, skin->skinColor, skin->punchColor});
        // Points into skinsStatus, which AddSkinStatus may grow, so it is looked up anew for each
        // skin and not used after that call.
        const SaveState::SkinStatus* status = nullptr;
        if (save)
            for (const auto& s : save->state.skinsStatus)
                if (s.name && *s.name == skin->skinName) {
                    status = &s;
                    break;
                }
        // A saved record decides whether the skin is locked. A skin without one keeps its own
        // isLocked and gets a record, and without a save manager nothing changes.
        if (status)
            skin->isLocked = status->isLocked;
        else if (save)
            save->AddSkinStatus(skin->skinName);
        if (skin->adWatchCount > 0) adSkinsList.push_back(skin);
    }
}

void GameManager::EquipSavedSkin() {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // With no saved choice, the first default skin in the list becomes the saved one and is then
    // equipped by the same path as a chosen skin. If no skin is marked default, nothing is
    // equipped.
    if (!save->state.equippedSkinName) {
        for (SkinController* skin : skinsList)
            if (skin->isDefaultSkin) {
                save->SetEquippedSkinName(skin->skinName);
                break;
            }
    }
    if (!save->state.equippedSkinName) return;
    // A copy, so the comparison does not depend on the saved name while equipSkin runs.
    const std::string equipped = *save->state.equippedSkinName;
    for (SkinController* skin : skinsList)
        if (skin->skinName == equipped) skin->equipSkin();
}

// ---------------------------------------------------------------- before the first frame

void GameManager::OnStart() {
    if (auto text = engine::Resources::LoadText("nickNames")) {
        for (std::string& name : NickNames::Split(*text)) pNames.push_back(std::move(name));
    } else {
        engine::Log::Error("text resource \"nickNames\" cannot be read");
    }
    SpawnCats();
    SpawnPieces(numberOfSpawningPieces);
    pieceTimer_ = StartCoroutine(SpawnPieceTimer(0.1f));
    // The player joins the list after SpawnCats has run; a manager without a player leaves the
    // list as it is.
    if (player) cats.push_back(player);
    StoreInt("SessionCount", StoredInt("SessionCount", 0) + 1);
    isRated = StoredInt("GameRated", 0) != 0;
    SaveState* state = Save();
    ShowSocialButton(state ? state->socialButtonNextId : 0);
    isStartBiggerReady = true;
    FillResultTexts();
    ShowFirstScreen();
    cameraChangeTargetTimer = 0;
    StartCoroutine(SetSkinButtonAnimation());
    // A timer resting at the cooldown means idle: HandleBackKey counts only while it is below that
    // value.
    backButtonTimer = tuning.backButtonCooldown;
}

// Ids 1 to 3 choose Twitter, YouTube and Instagram; 0 and other numbers fall back to Facebook. The
// loop then shows the chosen button and hides the rest, so one at most is visible.
void GameManager::ShowSocialButton(int socialButtonNextId) {
    engine::SceneObject* shown = facebookLikeButton;
    if (socialButtonNextId == 1) shown = twitterLikeButton;
    if (socialButtonNextId == 2) shown = youtubeButton;
    if (socialButtonNextId == 3) shown = instagramButton;
    for (engine::SceneObject* button : {facebookLikeButton, twitterLikeButton, youtubeButton, instagramButton})
        Show(button, button == shown);
}

void GameManager::FillResultTexts() {
    SaveState* s = Save();
    if (!s) return;
    Hud::SetText(lastKillText, std::to_string(s->lastKill));
    Hud::SetText(lastPlayerScoreText, std::to_string(s->lastScore));
    Hud::SetText(lastSurviveTimeText, std::to_string(s->lastSurviveTime) + "s");
    Hud::SetText(lastMaxComboText, Concat("x", std::to_string(s->lastMaxCombo)));
    Hud::SetText(bestKillText, std::to_string(s->bestKill));
    Hud::SetText(bestPlayerScoreText, std::to_string(s->bestScore));
    Hud::SetText(bestSurviveTimeText, std::to_string(s->bestSurviveTime) + "s");
    Hud::SetText(bestMaxComboText, Concat("x", std::to_string(s->bestMaxCombo)));
}

void GameManager::ShowFirstScreen() {
    SaveState* s = Save();
    // The first play opens the main scene and returns early, leaving queued unlocks for later.
    // Otherwise, and also without a save, the dead scene opens with the play button, and one
    // queued unlock may be shown over it.
    if (s && s->isFirstPlay) {
        engine::Log::Debug("第一次进入游戏");
        s->isFirstPlay = false;
        Show(mainScene, true);
        Show(deadScene, false);
        Show(inGameScene, false);
        return;
    }
    Show(deadScene, true);
    Show(mainScene, false);
    Show(inGameScene, false);
    Show(defaultPlayButton, true);
    ShowNextUnlockedSkin();
}

// ---------------------------------------------------------------- every frame

void GameManager::OnUpdate() {
    // Runs before CheckStageTarget, so in the frame the time runs out the stage check comes after
    // inGameScene was told to hide.
    UpdateCountdown();
    CheckStageTarget();
    printScores();
    SlideScreenshotButtonIn();
    if (!cats.empty()) UpdateCameraTarget();
    RefreshSkinAdCooldown();
    ScreenshotFlash();
    ZoomByPlayer();
    HandleBackKey();
}

std::string GameManager::CountdownText(float seconds) {
    // Rounds to the nearest second: 59.6 reads 60s, and 0.4 already reads 0s although the match
    // still runs.
    return Concat(Concat("剩余时间 ", std::to_string(engine::RoundHalfAway(seconds))), "s");
}

void GameManager::UpdateCountdown() {
    if (!isShowTime) return;
    timer -= engine::Time::Delta();
    Hud::SetText(overTime, CountdownText(timer));
    // The end comes only below zero, so a timer at exactly 0 runs one more frame.
    if (timer >= 0) return;
    // Clearing the flag makes the end run once; the timer is refilled at the same time for the
    // next countdown.
    isShowTime = false;
    timer = kMatchTime;
    Show(playerObject, false);
    Show(inGameScene, false);
    ShowLotteryReward();
    switch (gameModel) {
        case GameModel::TIME:
        case GameModel::ENDLESS:
            // The fighter's own score is used while it exists, and the manager's playerScore
            // otherwise.
            Hud::SetText(gameFailedSceneScoreText, std::to_string(player ? player->progress.score : playerScore));
            break;
        case GameModel::LEVEL:
            Hud::SetText(gameFailedSceneScoreText, Concat("当前关卡：", std::to_string(StoredInt("LEVEL", 0))));
            break;
        case GameModel::SURVIVE:
            break;
    }
}

void GameManager::CheckStageTarget() {
    // The score must pass the target, not just reach it: at currentLevel 2 it has to be more than
    // twice kStageScore. The flag is cleared next, so a stage is won once however long the score
    // stays above the target.
    if (!isShowLevel || playerScore <= currentLevel * kStageScore || !Shown(inGameScene)) return;
    isShowLevel = false;
    int stage = StoredInt("LEVEL", 1);
    // The event carries the stage just won; the stored LEVEL moves on only at the end of this
    // method.
    GetScene().Events().Publish(StageWon{stage});
    if (gameModel == GameModel::LEVEL) Hud::SetText(gameSuccessSceneScoreText, Concat("成功通过关卡 ", std::to_string(stage)));
    StoreInt("LEVEL", stage + 1);
}

float GameManager::ZoomTarget(float initialZoomFactor, float minZoomValue, float bodySize) const {
    // A straight line from initialZoomFactor at minBodySize to minZoomValue at maxBodySize, not
    // clamped beyond them. With zooms 6 and 10 and sizes 1 to 5, a body of 2 gives 6 + 4 / 4 * 1 =
    // 7. The two sizes must differ, or this divides by zero.
    return initialZoomFactor + (minZoomValue - initialZoomFactor) / (tuning.maxBodySize - tuning.minBodySize) * (bodySize - tuning.minBodySize);
}

void GameManager::ZoomByPlayer() {
    if (!playerController || !playerController->gameCamera) return;
    auto* camera = playerController->gameCamera->GetComponent<engine::Camera>();
    if (camera) UpdateZoom(*camera, playerController->initialZoomFactor, playerController->minZoomValue);
}

void GameManager::UpdateZoom(engine::Camera& camera, float initialZoomFactor, float minZoomValue) {
    // A body size of zero leaves the camera as it is.
    if (playerBodySize == 0) return;
    float target = ZoomTarget(initialZoomFactor, minZoomValue, playerBodySize);
    // Closes a fifth of the remaining gap per call, so the zoom eases in: from 5 towards 7 it goes
    // to 5.4, then 5.72.
    camera.orthographicSize = engine::LerpUnclamped(camera.orthographicSize, target, 0.2f);
}

void GameManager::HandleBackKey() {
    // The controller's B is the back key in the menus; during a match it fires the ultimate.
    bool back = engine::Input::BackKeyDown() || (engine::Input::GetKeyDown(engine::Key::PadB) && !Shown(inGameScene));
    // backButtonPressed keeps presses during the cooldown from showing the toast again or
    // restarting the timer.
    if (back && !backButtonPressed) {
        backButtonPressed = true;
        backButtonTimer = 0;
        ShowToast(tuning.closeToastText);
    }
    // Counts up from 0, starting in the frame of the press itself. On reaching the cooldown it is
    // pinned there, which stops the counting, and the next press is accepted again.
    if (backButtonTimer < tuning.backButtonCooldown) {
        backButtonTimer += engine::Time::Delta();
        if (backButtonTimer >= tuning.backButtonCooldown) {
            backButtonTimer = tuning.backButtonCooldown;
            backButtonPressed = false;
        }
    }
}

// ---------------------------------------------------------------- shared look-ups

const SkinRefList* GameManager::GetSkin(const std::string& skinName) const {
    // The result points into skinRefList and holds only until BuildSkinLists fills the list again.
    // With equal names the first entry wins, and an unknown name gives null.
    for (const SkinRefList& ref : skinRefList)
        if (ref.SkinName() == skinName) return &ref;
    return nullptr;
}

engine::Color GameManager::getRandomColor() const {
    // An empty list has no index to draw, so white is returned before the random pick.
    if (tuning.colorList.empty()) return engine::Color::White();
    return tuning.colorList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(tuning.colorList.size())))];
}

// ---------------------------------------------------------------- skin unlock catch-up

void GameManager::QueueSkinsUnlockedBySavedRecords() {
    SaveState* s = Save();
    if (!s) return;
    // The queue holds positions in skinsList, not skins, so it is only meaningful while that list
    // keeps its order.
    for (int index : SkinGoals::UnlockedAtStart(skinsList, *s)) unlockedSkinList.push_back(index);
}

void GameManager::QueueSkinsUnlockedByMatch() {
    // The survival time is cut to whole seconds, so 42.9 counts as 42. Without a save the total
    // kill count is taken as 0.
    SkinGoals::MatchRecord match{playerKillCount, playerScore, static_cast<int>(playerDieTime), playerMaxCombo,
                                 Save() ? Save()->totalKillCount : 0};
    for (int index : SkinGoals::UnlockedAtDeath(skinsList, match)) unlockedSkinList.push_back(index);
}

void GameManager::ShowNextUnlockedSkin() {
    if (unlockedSkinList.empty()) return;
    int index = unlockedSkinList.front();
    // Taken off the queue before the checks below, so an index that cannot be shown is not tried
    // again. One call handles one skin, the oldest in the queue.
    unlockedSkinList.erase(unlockedSkinList.begin());
    SkinScreenFlow* skins = SkinScreenFlow::Instance();
    if (skins && index >= 0 && static_cast<size_t>(index) < skinsList.size())
        skins->StartUnlockScreen(skinsList[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------- hooks of the later flows

void GameManager::printScores() { liveRanking.printScores(*this); }
void GameManager::UpdateCameraTarget() { SpectatorCamera::Step(*this); }
void GameManager::SlideScreenshotButtonIn() {
    if (MenusFlow* menus = MenusFlow::Instance()) menus->SlideScreenshotButtonIn();
}
void GameManager::RefreshSkinAdCooldown() {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->RefreshSkinAdCooldown();
}
void GameManager::ScreenshotFlash() {
    if (MenusFlow* menus = MenusFlow::Instance()) menus->ScreenshotFlash(engine::Time::Delta());
}
void GameManager::ShowLotteryReward() { GetScene().Events().Publish(LotteryRequested{}); }
// A coroutine only in form: it finishes without waiting, which lets callers pass it to
// StartCoroutine.
engine::Task GameManager::SetSkinButtonAnimation() {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->RefreshSkinButton();
    co_return;
}
engine::Task GameManager::getSkinUnlockScreen(SkinController* skin) {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->StartUnlockScreen(skin);
    co_return;
}
// The death flow runs the sequence on its own object, so hiding the player at its end cannot cut it short.
engine::Task GameManager::getDeadSceneCourutine() {
    GetScene().Events().Publish(PlayerDeathSequence{});
    co_return;
}
void GameManager::ShowToast(const std::string& text) {
    // Counted even when there is no toast object to show the text on.
    ++toastCount;
    engine::Log::Debug(Concat("toast: ", text));
    if (!toast) return;
    engine::SceneObject* label = toast->FindChild("Text");
    Hud::SetText(label, text);
    auto* group = toast->GetComponent<engine::ui::CanvasGroup>();
    // The group is added the first time a toast is shown and reused after that.
    if (!group) group = &toast->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0;
    // Lets clicks pass through to the buttons beneath while the toast is up.
    group->blocksRaycasts = false;
    toast->SetActive(true);
    // Stops a toast still on its way. Otherwise its fade would work against the new one on the
    // same alpha, and its completion would hide the object too early.
    toastSequence_.Kill();
    engine::ui::CanvasGroup* g = group;
    engine::SceneObject* shown = toast;
    // The tweens run after this call has returned, so the lambdas capture plain pointers by value
    // and not references to locals.
    auto fade = [g](float to, float seconds) {
        return engine::Tweens::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, seconds);
    };
    toastSequence_ = engine::Tweens::CreateSequence();
    // Fades in, holds and fades out, 0.15 + 1.6 + 0.35 = 2.1 seconds in all, after which the
    // object is switched off.
    toastSequence_.Append(fade(1, 0.15f)).AppendInterval(1.6f).Append(fade(0, 0.35f)).SetTarget(*toast);
    toastSequence_.OnComplete([shown] { shown->SetActive(false); });
}
void GameManager::ClickedPlayButton(const std::string& model) {
    if (MatchStartFlow* start = MatchStartFlow::Instance()) start->ClickedPlayButton(model);
}
void GameManager::PlayWithRandomSkin() {
    if (MatchStartFlow* start = MatchStartFlow::Instance()) start->PlayWithRandomSkin();
}
void GameManager::getSkinsScene() {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->getSkinsScene();
}
void GameManager::getLeaderboard() {
    if (MenusFlow* menus = MenusFlow::Instance()) menus->getLeaderboard();
}
void GameManager::rateGame(bool isFromMainMenu) {
    if (MenusFlow* menus = MenusFlow::Instance()) menus->rateGame(isFromMainMenu);
}
void GameManager::UltimateTextAnim(SkillType skillType) { ultimateTextAnim.Play(skillType); }
void GameManager::InitializeAudio() { AudioManager::GetInstance()->Init(); }
// The numbers 0 to 3 passed by these four methods match the ids ShowSocialButton reads and are
// cast straight to MenusFlow::Social in PressSocial, so the three must keep the same order.
void GameManager::likeFacebook(int clickedFromMainMenu) { PressSocial(0, clickedFromMainMenu); }
void GameManager::followTwitter(int clickedFromMainMenu) { PressSocial(1, clickedFromMainMenu); }
void GameManager::SubscribeToYoutube(int clickedFromMainMenu) { PressSocial(2, clickedFromMainMenu); }
void GameManager::FollowInstagram(int clickedFromMainMenu) { PressSocial(3, clickedFromMainMenu); }
void GameManager::PressSocial(int platform, int clickedFromMainMenu) {
    if (MenusFlow* menus = MenusFlow::Instance())
        menus->PressSocial(static_cast<MenusFlow::Social>(platform), clickedFromMainMenu);
}
void GameManager::GetSkinAdPanel(const std::string& skinName, int watchCount, SkinController* selectedSkin) {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->GetSkinAdPanel(skinName, watchCount, selectedSkin);
}

}  // namespace game
