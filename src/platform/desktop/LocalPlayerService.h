#pragma once
// The player service on the desktop: a local account whose leaderboard bests and achievement progress
// live in the stored settings, ranked among a fixed set of local rivals (from the "localPlayers" of
// services.json). Sign-in answers in the next frame; the "playerServiceSignIn" setting (accept or
// refuse) decides the answer.
#include <map>
#include <string>
#include <vector>

#include "platform/PlayerService.h"

namespace platform {

class LocalPlayerService : public PlayerService {
public:
    struct Rival {
        std::string name;
        std::map<std::string, long long> values;  // leaderboard id -> value
    };

    LocalPlayerService(std::vector<Rival> rivals, bool acceptSignIn);
    // Rivals and the sign-in answer from the settings and services.json.
    static LocalPlayerService FromSettings();

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(Answer answer) override;
    void PostScore(const std::string& leaderboardId, long long value) override;
    std::vector<LeaderboardEntry> Leaderboard(const std::string& leaderboardId) override;
    void ReportProgress(const std::string& achievementId, double percent, Answer answer) override;
    std::vector<AchievementState> Achievements() override;
    void Poll() override;

    void SetAcceptSignIn(bool accept) { accept_ = accept; }
    // The name shown for the local player: the stored "PlayerName", else "我".
    static std::string PlayerName();
    static std::string BoardKey(const std::string& leaderboardId) { return "playerService.leaderboard." + leaderboardId; }
    static std::string AchievementKey(const std::string& id) { return "playerService.achievement." + id; }

private:
    struct Pending {
        Answer answer;
        bool result;
        bool signIn;
    };
    std::vector<Rival> rivals_;
    std::vector<Pending> pending_;
    bool accept_ = true;
    bool signedIn_ = false;
};

}  // namespace platform
