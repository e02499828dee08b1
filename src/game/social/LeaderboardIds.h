#pragma once
// The four leaderboard ids the player service issued (configuration, from assets/services.json).
#include <string>

namespace game {

struct LeaderboardIds {
    std::string leaderboard_high_score = "CgkI7tPq8uIREAIQAQ";
    std::string leaderboard_survival_time = "CgkI7tPq8uIREAIQAg";
    std::string leaderboard_knockouts = "CgkI7tPq8uIREAIQAw";
    std::string leaderboard_max_combo = "CgkI7tPq8uIREAIQBA";

    static const LeaderboardIds& Get();
};

}  // namespace game
