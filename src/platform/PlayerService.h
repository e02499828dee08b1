#pragma once
// The platform's player service: sign-in, leaderboards by id and achievements by id. Answers (sign-in,
// achievement reports) come back on the main thread in a later frame, through Poll.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct LeaderboardEntry {
    int rank = 0;
    std::string name;
    long long value = 0;
    bool isPlayer = false;
};

struct AchievementState {
    std::string id;
    double progress = 0;  // percent
};

class PlayerService {
public:
    using Answer = std::function<void(bool)>;

    virtual ~PlayerService() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(Answer answer) = 0;
    // Keeps the better of the posted and the stored value, as leaderboards do. Ignored when signed out.
    virtual void PostScore(const std::string& leaderboardId, long long value) = 0;
    // Best first, ranks from 1; the signed-in player's entry is marked.
    virtual std::vector<LeaderboardEntry> Leaderboard(const std::string& leaderboardId) = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent, Answer answer) = 0;
    virtual std::vector<AchievementState> Achievements() = 0;
    // Hands out the answers that are due.
    virtual void Poll() = 0;
};

}  // namespace platform
