#pragma once
// The goal rule of the progress skins: which locked skins a player's records unlock. Only the first
// goal that is set counts (total kills, kills in one match, score, survival time, best combo). At start
// the saved records are judged, at the player's death the match just played; the two differ in where
// "equal" is enough (see MetAtStart / MetAtDeath).
#include <vector>

namespace game {

class SaveState;
class SkinController;

class SkinGoals {
public:
    // What the match that just ended achieved.
    struct MatchRecord {
        int kills = 0;
        int score = 0;
        int surviveSeconds = 0;  // whole seconds
        int maxCombo = 0;
        int totalKills = 0;      // the saved total, this match included
    };

    enum class Goal { None, TotalKills, OneGameKills, Score, SurviveTime, MaxCombo };
    static Goal DecidingGoal(const SkinController& skin);

    // Saved records: total kills, best kills and best score count when equal; best survival time and
    // best combo must exceed the goal.
    static bool MetAtStart(const SkinController& skin, const SaveState& save);
    // This match: total and match kills count when equal; score, survival time and combo must exceed it.
    static bool MetAtDeath(const SkinController& skin, const MatchRecord& match);

    // Indexes of the locked skins (in list order) whose goal is met; the caller appends them to its queue.
    static std::vector<int> UnlockedAtStart(const std::vector<SkinController*>& skins, const SaveState& save);
    static std::vector<int> UnlockedAtDeath(const std::vector<SkinController*>& skins, const MatchRecord& match);
};

}  // namespace game
