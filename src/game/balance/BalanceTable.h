#pragma once
// The balance simulator's table: fighter lives of many matches (the match's --lives-csv lines) summed
// up per skin or per skill, each figure as mean and standard deviation over the lives.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BalanceTable {
public:
    struct Life {
        bool player = false;
        std::string skin, skill;
        double seconds = 0;  // how long the life lasted
        bool knockedOut = false;
        int knockouts = 0, score = 0, level = 1, ultimates = 0;
    };
    struct Spread {
        double mean = 0, sd = 0;
    };
    struct Row {
        std::string kind;   // "skin" or "skill"
        std::string group;  // its name
        size_t lives = 0;
        Spread knockouts, deaths, score, level, survival, ultimatesPerMinute;
    };
    // The figures of a row, in column order, with their names.
    static const std::vector<std::string>& FigureNames();
    static std::vector<Spread> Figures(const Row& row);

    // Reads the lines of one match; throws std::runtime_error naming the line of a malformed one.
    static std::vector<Life> ParseLives(std::string_view csv);

    void Add(const std::vector<Life>& lives);
    size_t LifeCount() const { return lives_.size(); }
    // One row per skin and one per skill, each sorted by name; `player` selects whose lives.
    std::vector<Row> Rows(bool player) const;
    static std::string ToCsv(const std::vector<Row>& rows);

private:
    static Row Summarise(const std::string& kind, const std::string& group, const std::vector<const Life*>& lives);
    std::vector<Life> lives_;
};

}  // namespace game
