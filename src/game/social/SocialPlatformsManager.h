#pragma once
// Connects the game to the player service: posts new bests to the four leaderboards, shows the
// leaderboard screen (signing the player in first if needed) and remembers between runs whether the
// player was signed in ("Logedin"), so a returning player is signed in again silently at start.
// At the end of every match it completes the knock-out achievements (services.json) that the saved
// total of knock-outs has reached.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"

namespace game {

class LeaderboardScreen;

class SocialPlatformsManager : public engine::Component, public engine::SceneSingleton<SocialPlatformsManager> {
public:
    using Callback = std::function<void(bool)>;
    static constexpr const char* kLoggedInKey = "Logedin";

    static constinit inline SocialPlatformsManager*& instance = engine::SceneSingleton<SocialPlatformsManager>::instance_;

    std::string scoreLeaderboardID;
    std::string surviveTimeLeaderboardID;
    std::string killCountboardID;
    std::string maxComboboardID;
    LeaderboardScreen* leaderboardScreen = nullptr;  // the game's own screen (set by the scene assembly)

    bool IsAuthenticated() const;
    bool isLogedin() const;
    void setLogedin(bool value);

    void Authenticate(Callback callback = {});
    void SendHighscore(int score, Callback callback = {});
    void SendBestSurviveTime(int surviveTime, Callback callback = {});
    void SendKillCount(int killCount, Callback callback = {});
    void SendMaxCombo(int maxCombo, Callback callback = {});
    void ShowLeaderboard();
    void ShowAchievements();
    void ReportProgress(const std::string& achievemetId, float progress);
    void SendDatasToStore();
    // Completes, in the list's order, every achievement whose threshold count has reached.
    void ReportListedAchievements(const std::vector<std::pair<std::string, int>>& achievements, int count);
    // The knock-out achievements: id and the total of knock-outs that completes it.
    std::vector<std::pair<std::string, int>> knockoutAchievements;

    void OnCreate() override;
    void OnStart() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    void Post(const std::string& leaderboardId, int value);
    void OpenScreen(bool achievements);
    void OnMatchEnded();
    uint64_t gameEndToken_ = 0;
    // Answers of the player service come in later frames; they reach this manager only while it lives.
    std::shared_ptr<SocialPlatformsManager*> self_ = std::make_shared<SocialPlatformsManager*>(this);
};

}  // namespace game
