#pragma once
// The four-row live leaderboard of the match HUD, the player's rank, the leader's crown and the kill and
// time texts, recomputed every frame from the fighter list.
#include <string>
#include <vector>

namespace game {

class GameManager;

class LiveRanking {
public:
    void printScores(GameManager& gm);

    // The name as a row shows it: 13 characters or more are cut to 12 followed by ".".
    static std::string ShortName(const std::string& name);

    const std::vector<int>& SortedIds() const { return ids; }

private:
    void SortByScore(GameManager& gm, int playerId);
    void FillRows(GameManager& gm, int playerId, int playerCount);

    std::vector<int> scores;
    std::vector<int> ids;
    std::vector<std::string> names;
};

}  // namespace game
