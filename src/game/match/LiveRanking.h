#pragma once
// The four-row live leaderboard of the match HUD, the player's rank, the leader's crown and the kill and
// time texts. The order is found every frame from the fighter list in one pass (scores are also set
// directly, when a fighter comes back or a match starts); a row, text or crown is written only when
// what it shows changed.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class Cat;
class GameManager;

class LiveRanking {
public:
    static constexpr size_t kRows = 4;

    void printScores(GameManager& gm);

    // The name as a row shows it: 13 characters or more are cut to 12 followed by ".".
    static std::string ShortName(const std::string& name);

    // The fighters of the top rows, highest score first (at most four).
    const std::vector<const Cat*>& Leaders() const { return leaders_; }

private:
    // What a row shows, kept to leave an unchanged row alone.
    struct Row {
        engine::SceneObject* nameText = nullptr;
        engine::SceneObject* scoreText = nullptr;
        engine::SceneObject* highlight = nullptr;
        int rank = 0;
        int score = 0;
        std::string name;
        bool playerRow = false;
        engine::Color color{};
        bool written = false;
    };
    struct Crown {
        const Cat* leader = nullptr;
        int leaderId = 0;
        size_t fighters = 0;
        bool written = false;
    };
    struct Number {
        engine::SceneObject* text = nullptr;
        int value = 0;
        bool written = false;
    };

    void FindLeaders(const GameManager& gm);
    void ShowCrown(GameManager& gm);
    void FillRows(GameManager& gm, int playerId, size_t playerCount);
    void ShowRow(GameManager& gm, size_t row, int rank, const std::string& name, int score, bool playerRow);
    static void ShowNumber(Number& shown, engine::SceneObject* text, int value);

    std::vector<const Cat*> leaders_;
    int playerPlace_ = 0;  // 1-based place of the player's fighter in the ranking; 0: not in the list
    std::array<Row, kRows> rows_{};
    Number kills_, time_;
    Crown crowned_;
};

}  // namespace game
