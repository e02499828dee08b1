/*
 * Turns the CSV lines of fighter lives into statistics per skin and per skill. ParseLives reads
 * one match's text, Add gathers the lives of several matches in `lives_`, and Rows groups them and
 * has Summarise reduce each group through SpreadOf; ToCsv writes the finished rows. FigureNames
 * and Figures must list the figures in the same order, since the CSV header comes from one and the
 * values from the other.
 */
#include "game/balance/BalanceTable.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace game {
namespace {
// Empty fields are kept: "a,,b" gives three and a trailing comma adds an empty one, so the field
// count exposes a damaged line. The views point into the caller's text.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// The whole field has to be a finite number. std::stod alone would accept "12x" as 12, and also
// "inf" or "nan"; an empty field makes it throw. A carriage return counts as leftover text, so
// data lines must end in a plain newline.
double Number(std::string_view field) {
    std::string text(field);
    size_t used = 0;
    double value = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(value)) throw std::invalid_argument(text);
    return value;
}

// Uses the sample deviation, dividing by n - 1: for 1, 3 and 5 the mean is 3, the squares add up
// to 8 and the deviation is sqrt(8 / 2) = 2. A single life has deviation 0, and no lives give
// zeros.
BalanceTable::Spread SpreadOf(const std::vector<const BalanceTable::Life*>& lives,
                              const std::function<double(const BalanceTable::Life&)>& figure) {
    BalanceTable::Spread s;
    if (lives.empty()) return s;
    for (const auto* l : lives) s.mean += figure(*l);
    s.mean /= static_cast<double>(lives.size());
    double squares = 0;
    for (const auto* l : lives) squares += (figure(*l) - s.mean) * (figure(*l) - s.mean);
    s.sd = lives.size() > 1 ? std::sqrt(squares / static_cast<double>(lives.size() - 1)) : 0;
    return s;
}
}  // namespace

const std::vector<std::string>& BalanceTable::FigureNames() {
    static const std::vector<std::string> names = {"knockouts", "deaths", "score", "level", "survival_s", "ultimates_per_min"};
    return names;
}

std::vector<BalanceTable::Spread> BalanceTable::Figures(const Row& r) {
    return {r.knockouts, r.deaths, r.score, r.level, r.survival, r.ultimatesPerMinute};
}

std::vector<BalanceTable::Life> BalanceTable::ParseLives(std::string_view csv) {
    std::vector<Life> lives;
    size_t lineNo = 0, start = 0;
    while (start < csv.size()) {
        size_t end = csv.find('\n', start);
        std::string_view line = csv.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? csv.size() : end + 1;
        // Blank lines are skipped but still counted, so an error names the line's true position in
        // the text.
        if (++lineNo == 1 || line.empty()) continue;  // the header
        auto f = Split(line);
        try {
            if (f.size() != 10 || (f[0] != "bot" && f[0] != "player")) throw std::invalid_argument("fields");
            Life l;
            l.player = f[0] == "player";
            l.skin = f[1];
            l.skill = f[2];
            // Fields 3 and 4 are the start and end of the life: 10 and 70 give 60 seconds.
            l.seconds = Number(f[4]) - Number(f[3]);
            l.knockedOut = Number(f[5]) != 0;
            l.knockouts = static_cast<int>(Number(f[6]));
            l.score = static_cast<int>(Number(f[7]));
            l.level = static_cast<int>(Number(f[8]));
            l.ultimates = static_cast<int>(Number(f[9]));
            lives.push_back(std::move(l));
        } catch (const std::exception&) {
            // Wrong field counts, unknown fighter kinds and bad numbers all end here, and one bad
            // line rejects the whole text.
            throw std::runtime_error("malformed fighter life on line " + std::to_string(lineNo) + ": " + std::string(line));
        }
    }
    return lives;
}

// Lives are pooled, so a match with more lives weighs more in the means.
void BalanceTable::Add(const std::vector<Life>& lives) { lives_.insert(lives_.end(), lives.begin(), lives.end()); }

BalanceTable::Row BalanceTable::Summarise(const std::string& kind, const std::string& group,
                                          const std::vector<const Life*>& lives) {
    Row r;
    r.kind = kind;
    r.group = group;
    r.lives = lives.size();
    r.knockouts = SpreadOf(lives, [](const Life& l) { return l.knockouts; });
    // Counting a knock-out as 1 and survival as 0 makes the mean a share: 3 of 4 lives give 0.75.
    r.deaths = SpreadOf(lives, [](const Life& l) { return l.knockedOut ? 1.0 : 0.0; });
    r.score = SpreadOf(lives, [](const Life& l) { return l.score; });
    r.level = SpreadOf(lives, [](const Life& l) { return l.level; });
    r.survival = SpreadOf(lives, [](const Life& l) { return l.seconds; });
    // The rate is taken per life and then averaged, so short lives weigh as much as long ones: 1
    // use in 30 s and 0 in 90 s give a mean of 1, not 0.5. A life without duration counts as 0.
    r.ultimatesPerMinute = SpreadOf(lives, [](const Life& l) { return l.seconds > 0 ? l.ultimates * 60.0 / l.seconds : 0.0; });
    return r;
}

std::vector<BalanceTable::Row> BalanceTable::Rows(bool player) const {
    // The maps provide the sorting by name. They hold pointers into `lives_`, which stays
    // unchanged during this const call.
    std::map<std::string, std::vector<const Life*>> bySkin, bySkill;
    for (const Life& l : lives_) {
        if (l.player != player) continue;
        bySkin[l.skin].push_back(&l);
        bySkill[l.skill].push_back(&l);
    }
    std::vector<Row> rows;
    for (const auto& [name, lives] : bySkin) rows.push_back(Summarise("skin", name, lives));
    for (const auto& [name, lives] : bySkill) rows.push_back(Summarise("skill", name, lives));
    return rows;
}

// Three leading columns plus a mean and a deviation for each of the six figures make 15. Names
// read by ParseLives cannot contain a comma, so groups are written without quotes.
std::string BalanceTable::ToCsv(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "kind,group,lives";
    for (const std::string& name : FigureNames()) out << ',' << name << "_mean," << name << "_sd";
    out << '\n';
    for (const Row& r : rows) {
        out << r.kind << ',' << r.group << ',' << r.lives;
        for (const Spread& s : Figures(r)) out << ',' << s.mean << ',' << s.sd;
        out << '\n';
    }
    return out.str();
}

}  // namespace game
