/*
 * Decides which locked skins a set of records unlocks. DecidingGoal picks the one goal that counts
 * for a skin, MetAtStart and MetAtDeath compare it with the saved records or the finished match,
 * and the two list methods run that test over all skins through Collect. Nothing is changed here:
 * the skins stay locked and only indexes are returned.
 */
#include "game/match/SkinGoals.h"

#include "game/persistence/SaveState.h"
#include "game/skins/SkinController.h"

namespace game {

namespace {

// Returns positions in the full list, so null and unlocked entries are skipped without shifting
// the indexes of the others.
template <class Met>
std::vector<int> Collect(const std::vector<SkinController*>& skins, Met met) {
    std::vector<int> out;
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i] && skins[i]->isLocked && met(*skins[i])) out.push_back(static_cast<int>(i));
    return out;
}

}  // namespace

// The order of the tests is the priority, and a goal is set from 1 upwards: with killProgressCount
// 50 and scoreCount 200 only the 50 total kills decide.
SkinGoals::Goal SkinGoals::DecidingGoal(const SkinController& skin) {
    if (skin.killProgressCount >= 1) return Goal::TotalKills;
    if (skin.oneGameKillCount >= 1) return Goal::OneGameKills;
    if (skin.scoreCount >= 1) return Goal::Score;
    if (skin.surviveTime >= 1) return Goal::SurviveTime;
    if (skin.maxComboCount >= 1) return Goal::MaxCombo;
    return Goal::None;
}

bool SkinGoals::MetAtStart(const SkinController& skin, const SaveState& save) {
    switch (DecidingGoal(skin)) {
        case Goal::TotalKills: return save.totalKillCount >= skin.killProgressCount;
        case Goal::OneGameKills: return save.bestKill >= skin.oneGameKillCount;
        case Goal::Score: return save.bestScore >= skin.scoreCount;
        case Goal::SurviveTime: return save.bestSurviveTime > skin.surviveTime;
        case Goal::MaxCombo: return save.bestMaxCombo > skin.maxComboCount;
        case Goal::None: return false;
    }
    return false;
}

bool SkinGoals::MetAtDeath(const SkinController& skin, const MatchRecord& match) {
    switch (DecidingGoal(skin)) {
        case Goal::TotalKills: return match.totalKills >= skin.killProgressCount;
        case Goal::OneGameKills: return match.kills >= skin.oneGameKillCount;
        // Stricter than at start: a score of exactly 200 misses a goal of 200 here, but a saved
        // best of 200 meets it in MetAtStart.
        case Goal::Score: return match.score > skin.scoreCount;
        case Goal::SurviveTime: return match.surviveSeconds > skin.surviveTime;
        case Goal::MaxCombo: return match.maxCombo > skin.maxComboCount;
        case Goal::None: return false;
    }
    return false;
}

std::vector<int> SkinGoals::UnlockedAtStart(const std::vector<SkinController*>& skins, const SaveState& save) {
    return Collect(skins, [&save](const SkinController& s) { return MetAtStart(s, save); });
}

std::vector<int> SkinGoals::UnlockedAtDeath(const std::vector<SkinController*>& skins, const MatchRecord& match) {
    return Collect(skins, [&match](const SkinController& s) { return MetAtDeath(s, match); });
}

}  // namespace game
