/*
 * Connects the game to the player service: sign-in, posting of best values, achievements and
 * opening the leaderboard screen. A stored flag remembers that the player was signed in, and
 * OnStart uses it to sign in again without being asked. Posts and progress reports are dropped
 * while signed out; the best values are sent again when ShowLeaderboard signs the player in. Each
 * finished match checks the knockout achievements against the saved total.
 */
#include "game/social/SocialPlatformsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/ServicesFile.h"
#include "engine/core/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/match/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/social/LeaderboardIds.h"
#include "game/social/LeaderboardScreen.h"
#include "platform/Platform.h"
#include "platform/PlayerService.h"

namespace game {
namespace {

std::vector<std::pair<std::string, int>> LoadKnockoutAchievements() {
    std::vector<std::pair<std::string, int>> list;
    const auto achievements = platform::ServicesFile::Section("achievements");
    if (!achievements.is_array()) return list;
    // Entries without a string id or an integer "knockouts" are skipped, as they cannot be earned
    // by a count; 10.0 is not an integer here either.
    for (const auto& a : achievements)
        if (a.is_object() && a.contains("id") && a["id"].is_string() && a.contains("knockouts") &&
            a["knockouts"].is_number_integer())
            list.emplace_back(a["id"].get<std::string>(), a["knockouts"].get<int>());
    return list;
}

}  // namespace

void SocialPlatformsManager::OnCreate() {
    // An instance that fails to claim the singleton must not subscribe, or the end of a match
    // would be handled twice.
    if (!Claim(this, true)) return;
    gameEndToken_ = GameManager::OnGameEnd.Subscribe([this] { OnMatchEnded(); });
    knockoutAchievements = LoadKnockoutAchievements();
}

void SocialPlatformsManager::OnDestroy() {
    // The token is unset in an instance that never subscribed.
    if (gameEndToken_) GameManager::OnGameEnd.Unsubscribe(gameEndToken_);
    Release(this);
}

void SocialPlatformsManager::OnMatchEnded() {
    if (SaveManager* save = SaveManager::Instance())
        ReportListedAchievements(knockoutAchievements, save->state.totalKillCount);
}

void SocialPlatformsManager::OnStart() {
    if (instance != this) return;
    const LeaderboardIds& ids = LeaderboardIds::Get();
    scoreLeaderboardID = ids.leaderboard_high_score;
    surviveTimeLeaderboardID = ids.leaderboard_survival_time;
    killCountboardID = ids.leaderboard_knockouts;
    maxComboboardID = ids.leaderboard_max_combo;
    // Signs in only if the stored flag says the player was signed in before; a new player is not
    // prompted at start.
    if (isLogedin()) Authenticate();
}

void SocialPlatformsManager::OnAppPause(bool paused) {
    // On the way to the background the flag takes the service's actual state, so a sign-out since
    // then is remembered for the next start.
    if (paused && instance == this) setLogedin(IsAuthenticated());
}

bool SocialPlatformsManager::IsAuthenticated() const { return platform::Platform::Players().IsSignedIn(); }

bool SocialPlatformsManager::isLogedin() const {
    // Without stored settings, or before the flag was ever written, the player counts as not
    // logged in.
    return engine::StoredSettings::HasInstance() && engine::StoredSettings::Instance().GetInt(kLoggedInKey, 0) == 1;
}

void SocialPlatformsManager::setLogedin(bool value) {
    if (engine::StoredSettings::HasInstance()) engine::StoredSettings::Instance().SetInt(kLoggedInKey, value ? 1 : 0);
}

void SocialPlatformsManager::Authenticate(Callback callback) {
    // The callback is not called when already signed in, so callers that need a follow-up check
    // IsAuthenticated first.
    if (IsAuthenticated()) return;
    std::weak_ptr<SocialPlatformsManager*> alive = self_;
    platform::Platform::Players().SignIn([alive, callback = std::move(callback)](bool success) {
        // The answer may come after this object is destroyed. Returning here also protects the
        // callbacks of ShowLeaderboard and ShowAchievements, which capture this.
        if (alive.expired()) return;
        // A failed attempt leaves the flag as it was, so the next start tries again if it was set.
        if (success) (*alive.lock())->setLogedin(true);
        if (callback) callback(success);
    });
}

void SocialPlatformsManager::Post(const std::string& leaderboardId, int value) {
    if (IsAuthenticated()) platform::Platform::Players().PostScore(leaderboardId, value);
}

void SocialPlatformsManager::SendHighscore(int score, Callback) { Post(scoreLeaderboardID, score); }
void SocialPlatformsManager::SendBestSurviveTime(int surviveTime, Callback) { Post(surviveTimeLeaderboardID, surviveTime); }
void SocialPlatformsManager::SendKillCount(int killCount, Callback) { Post(killCountboardID, killCount); }
void SocialPlatformsManager::SendMaxCombo(int maxCombo, Callback) { Post(maxComboboardID, maxCombo); }

void SocialPlatformsManager::SendDatasToStore() {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // These are the saved bests, not the values of the last match. The kill board gets bestKill,
    // while the achievements compare totalKillCount.
    SendHighscore(save->state.bestScore);
    SendBestSurviveTime(save->state.bestSurviveTime);
    SendKillCount(save->state.bestKill);
    SendMaxCombo(save->state.bestMaxCombo);
}

void SocialPlatformsManager::OpenScreen(bool achievements) {
    if (!leaderboardScreen) {
        engine::Log::Debug("no leaderboard screen in this scene");
        return;
    }
    if (achievements)
        leaderboardScreen->ShowAchievements();
    else
        leaderboardScreen->Show();
}

void SocialPlatformsManager::ShowLeaderboard() {
    if (IsAuthenticated()) {
        OpenScreen(false);
        return;
    }
    Authenticate([this](bool success) {
        if (!success) return;
        // The posts go out before the screen opens, because opening it reads the board at once.
        SendDatasToStore();
        OpenScreen(false);
    });
}

void SocialPlatformsManager::ShowAchievements() {
    if (IsAuthenticated()) {
        OpenScreen(true);
        return;
    }
    Authenticate([this](bool success) {
        if (success) OpenScreen(true);
    });
}

void SocialPlatformsManager::ReportProgress(const std::string& achievemetId, float progress) {
    if (!IsAuthenticated()) return;
    // The outcome is only logged; nothing is queued for another try here.
    platform::Platform::Players().ReportProgress(achievemetId, progress, [](bool success) {
        engine::Log::Debug(success ? "achivement progress : SUCCESS" : "achivement progress : FAIL");
    });
}

void SocialPlatformsManager::ReportListedAchievements(const std::vector<std::pair<std::string, int>>& achievements,
                                                      int count) {
    for (const auto& [id, threshold] : achievements)
        if (count >= threshold) ReportProgress(id, 100);
}

}  // namespace game
