#pragma once
// The match controller: one component reached through GameManager::Instance. It owns the match's
// tuning (`tuning`, handed to the fighters by reference), the state of the running match, the fighter and skin lists and the references to the
// screens, and runs the match loop. The match flows (start, ranking, skin screen, lottery, menus,
// death and revive) add their operations to this one component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EventBus.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "game/fighter/FighterContext.h"
#include "game/match/GameActionEvent.h"
#include "game/match/GameModel.h"
#include "game/tuning/Level.h"
#include "game/match/LiveRanking.h"
#include "game/tuning/MatchTuning.h"
#include "game/match/SkinRefList.h"
#include "game/skills/UltimateTextAnim.h"
#include "game/skins/SkillType.h"

namespace engine {
class Camera;
class FollowCamera2D;
class SceneObject;
}  // namespace engine

namespace game {

class Cat;
class PlayerController;
class SkinController;

class GameManager : public engine::Component, public engine::SceneSingleton<GameManager> {
public:
    using GameModel = game::GameModel;
    using Level = game::Level;
    using SkinRefList = game::SkinRefList;

    static constinit inline GameManager*& Instance = engine::SceneSingleton<GameManager>::instance_;

    static constexpr int NUMBER_OF_CATS = 25;
    static constexpr int NUMBER_OF_SPAWNINGPIECES = 200;
    static constexpr float kMatchTime = 180;
    static constexpr int kStageScore = 500;

    // Raised at the end of every match start and at the end of the death sequence.
    static inline GameActionEvent OnGameStart;
    static inline GameActionEvent OnGameEnd;

    // Every tuning value of the match (read from the assets by the scene assembly).
    MatchTuning tuning;

    // --- Mode and limits ---
    GameModel gameModel = GameModel::ENDLESS;
    int numberOfCats = NUMBER_OF_CATS;                    // bots spawned at match start
    int numberOfSpawningPieces = NUMBER_OF_SPAWNINGPIECES;  // pieces scattered at match start
    float timer = kMatchTime;
    bool isShowTime = false;
    bool isShowLevel = false;
    int isShowSurvive = 0;
    int currentLevel = 1;

    // --- Player results of the running match (written by the fighter and its input) ---
    float playerDieTime = 0;
    int playerScore = 0;
    int playerKillCount = 0;
    int playerMaxCombo = 0;
    int playerCurrentLevel = 0;
    float playerBodySize = 0;
    float playerMaxHealth = 0;

    // --- Revive snapshot ---
    int tempPlayerDieTime = 0;
    int tempPlayerScore = 0;
    int tempPlayerKill = 0;
    int tempPlayerMaxCombo = 0;
    int tempPlayerCurrentLevel = 1;
    float tempPlayerBodySize = 0;
    float tempPlayerMaxHealth = 0;

    // --- Flow flags ---
    bool RequestReward = true;
    int lotteryOnce = 0;
    std::string LastSkinName;
    bool isRated = false;
    bool ratePopUpShowed = false;
    bool screenshotTaken = false;
    bool screenShotButtonOpened = false;
    bool isStartBiggerReady = false;
    bool firstRankFlag = false;
    bool backButtonPressed = false;
    float backButtonTimer = 0;
    float cameraChangeTargetTimer = 0;

    // --- Collections ---
    std::vector<Cat*> cats;              // the bots in spawn order, then the player
    std::vector<std::string> pNames;     // bot names not given out yet
    std::vector<SkinController*> skinsList;
    std::vector<SkinController*> adSkinsList;
    std::vector<SkinRefList> skinRefList;
    std::vector<int> unlockedSkinList;   // indexes into skinsList waiting to be announced

    // --- Live ranking ---
    int playerRank = 0;
    engine::Color greyColor{0.4627451f, 0.4627451f, 0.4627451f, 1};
    Cat* cameraRandomTarget = nullptr;
    LiveRanking liveRanking;

    // --- References (set by the scene assembly) ---
    Cat* player = nullptr;
    PlayerController* playerController = nullptr;
    engine::SceneObject* playerObject = nullptr;   // the player's fighter root
    engine::SceneObject* gameCamera = nullptr;     // the camera object that follows the player
    engine::FollowCamera2D* follow2DCamera = nullptr;  // found on the game camera's parent at creation
    engine::SceneObject* skinsParent = nullptr;    // the skin cards, in card order
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* hitEffectContainer = nullptr;
    // Screens.
    engine::SceneObject* mainScene = nullptr;      // first-play home screen
    engine::SceneObject* deadScene = nullptr;      // home screen with last and best results
    engine::SceneObject* inGameScene = nullptr;
    engine::SceneObject* defaultPlayButton = nullptr;
    engine::SceneObject* LotteryReward = nullptr;
    engine::SceneObject* skinsScene = nullptr;
    engine::SceneObject* toast = nullptr;          // the on-screen toast label
    engine::SceneObject* ratePopUp = nullptr;
    engine::SceneObject* rateButton = nullptr;
    engine::SceneObject* shareGameButton = nullptr;
    engine::SceneObject* skinsButtonNewIcon = nullptr;
    engine::SceneObject* mainSceneInputField = nullptr;
    engine::SceneObject* androidBackground = nullptr;
    engine::SceneObject* androidBorder = nullptr;
    engine::SceneObject* iosBackground = nullptr;
    engine::SceneObject* iosBorder = nullptr;
    // Social buttons of the home screens.
    engine::SceneObject* facebookLikeButton = nullptr;
    engine::SceneObject* twitterLikeButton = nullptr;
    engine::SceneObject* youtubeButton = nullptr;
    engine::SceneObject* instagramButton = nullptr;
    // Texts of the last and best results.
    engine::SceneObject* lastKillText = nullptr;
    engine::SceneObject* lastPlayerScoreText = nullptr;
    engine::SceneObject* lastSurviveTimeText = nullptr;
    engine::SceneObject* lastMaxComboText = nullptr;
    engine::SceneObject* bestKillText = nullptr;
    engine::SceneObject* bestPlayerScoreText = nullptr;
    engine::SceneObject* bestSurviveTimeText = nullptr;
    engine::SceneObject* bestMaxComboText = nullptr;
    // In-match HUD.
    engine::SceneObject* overTimeUI = nullptr;                 // countdown label
    engine::SceneObject* overTime = nullptr;                   // its text
    engine::SceneObject* levelTextUI = nullptr;                // stage label of LEVEL
    engine::SceneObject* levelText = nullptr;                  // its text
    engine::SceneObject* gameFailedSceneScoreText = nullptr;
    engine::SceneObject* gameSuccessSceneScoreText = nullptr;
    engine::SceneObject* attackButton = nullptr;
    engine::SceneObject* ultimateButton = nullptr;
    engine::SceneObject* playerHeartIcon = nullptr;
    engine::SceneObject* levelBarHeart = nullptr;
    engine::SceneObject* playerboardComboText = nullptr;
    engine::SceneObject* playerboardKillText = nullptr;
    engine::SceneObject* playerboardTimeText = nullptr;
    engine::SceneObject* leaderBoard = nullptr;
    std::vector<engine::SceneObject*> leaderboardNames;
    std::vector<engine::SceneObject*> leaderboardScores;

    // --- Component call-backs ---
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // --- Shared look-ups ---
    // The first colour reference whose skin name equals skinName, or nullptr.
    const SkinRefList* GetSkin(const std::string& skinName) const;
    engine::Color getRandomColor() const;

    // --- The fighters (GameManagerFighters.cpp) ---
    // What every fighter of this match is handed when it is built: the tuning and the match's lists
    // and screen parts, filled from the fields above.
    const FighterContext& FighterContextOfMatch();
    // A bot knocked out by the player in SURVIVE: counts the bots left and ends the match at none.
    void SurvivalEndCheck();

    // --- Spawning: the bodies live in GameManagerSpawning.cpp, next to the fighter code that owns them ---
    void SpawnCats();
    void SpawnPieces(int spawnCount);
    engine::Task SpawnPieceTimer(float time);
    // Shows every child of "[Cat]" except the last one (match start).
    void ResetCatRoster();

    // --- Steps of the match loop, in frame order ---
    void UpdateCountdown();
    void CheckStageTarget();
    // Moves the game camera's size 20 % of the way towards the zoom for the player's body size.
    void UpdateZoom(engine::Camera& camera, float initialZoomFactor, float minZoomValue);
    float ZoomTarget(float initialZoomFactor, float minZoomValue, float bodySize) const;
    void HandleBackKey();
    // Formats the countdown label: "剩余时间 " + whole seconds + "s".
    static std::string CountdownText(float seconds);

    // --- Hooks of the later match flows ---
    void printScores();
    void UpdateCameraTarget();
    void SlideScreenshotButtonIn();
    void RefreshSkinAdCooldown();
    void ScreenshotFlash();
    void ShowLotteryReward();
    engine::Task SetSkinButtonAnimation();
    engine::Task getSkinUnlockScreen(SkinController* skin);
    engine::Task getDeadSceneCourutine();
    // Appends the locked skins whose goals the saved records already meet.
    void QueueSkinsUnlockedBySavedRecords();
    // Appends the locked skins whose goals the match just ended met (the player's death).
    void QueueSkinsUnlockedByMatch();
    void ShowNextUnlockedSkin();
    void ShowToast(const std::string& text);
    void UltimateTextAnim(SkillType skillType);
    // The big skill name: its text, colour and running sequence.
    game::UltimateTextAnim ultimateTextAnim;
    void InitializeAudio();
    void likeFacebook(int clickedFromMainMenu);
    void followTwitter(int clickedFromMainMenu);
    void SubscribeToYoutube(int clickedFromMainMenu);
    void FollowInstagram(int clickedFromMainMenu);
    // 0 Facebook, 1 Twitter, 2 YouTube, 3 Instagram.
    void PressSocial(int platform, int clickedFromMainMenu);
    void GetSkinAdPanel(const std::string& skinName, int watchCount, SkinController* selectedSkin);
    void ClickedPlayButton(const std::string& model);
    void PlayWithRandomSkin();
    void getSkinsScene();
    void getLeaderboard();
    void rateGame(bool isFromMainMenu);

    // The number of toasts shown (for the back key's cooldown).
    int toastCount = 0;

private:
    void FindFollowCamera();
    void BindLeaderboardRows();
    void BuildSkinLists();
    void EquipSavedSkin();
    void ShowSocialButton(int socialButtonNextId);
    void FillResultTexts();
    void ShowFirstScreen();
    void ZoomByPlayer();

    // The match's own reactions to its fighters: the player's death screen, the survival end check.
    void ListenToFighters();

    engine::Coroutine pieceTimer_;
    engine::Sequence toastSequence_;
    FighterContext fighterContext_;
    std::vector<engine::Subscription> fighterEvents_;
};

}  // namespace game
