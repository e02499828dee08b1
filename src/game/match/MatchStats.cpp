/*
 * Counts match events from the bus and writes the totals as JSON. Listen connects the counters,
 * which then grow as events arrive; ToJson only reads them and adds the player's figures from the
 * match controller. Apart from the player's deaths, the counters cover all fighters.
 */
#include "game/match/MatchStats.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/match/GameManager.h"

namespace game {

// Call it once for each bus, as a second call would count each event twice. The handlers hold
// `this`, so the object must stay at its address while subscribed.
void MatchStats::Listen(engine::EventBus& bus) {
    subscriptions_.push_back(bus.Subscribe<HitLanded>([this](const HitLanded& hit) {
        // Hits from any other source are not counted as punches.
        if (hit.source == HitLanded::Source::Fist) ++punchesLanded;
    }));
    subscriptions_.push_back(
        bus.Subscribe<KnockedOut>([this](const KnockedOut& ko) { CountKnockout(*ko.victim, ko.attacker); }));
    subscriptions_.push_back(bus.Subscribe<LeveledUp>([this](const LeveledUp& up) { ReachedLevel(up.level); }));
    subscriptions_.push_back(bus.Subscribe<PieceEaten>([this](const PieceEaten&) { ++piecesEaten; }));
    subscriptions_.push_back(bus.Subscribe<SkillFired>([this](const SkillFired& fired) { CountUltimate(fired.skill); }));
}

// The player's own knockouts raise both counters, so playerDeaths is a part of knockouts. The
// victim must not be null, as Listen dereferences it.
void MatchStats::CountKnockout(const Cat& victim, const Cat* /*killer*/) {
    ++knockouts;
    if (victim.IsPlayer()) ++playerDeaths;
}

void MatchStats::ReachedLevel(int level) { maxLevel = std::max(maxLevel, level); }

void MatchStats::CountUltimate(SkillType skill) {
    int i = static_cast<int>(skill);
    // The skill is an index into ultimates; a value outside the array is ignored.
    if (i >= 0 && i < static_cast<int>(ultimates.size())) ++ultimates[static_cast<size_t>(i)];
}

const char* MatchStats::SkillName(SkillType skill) {
    switch (skill) {
        case SkillType::SPEED: return "SPEED";
        case SkillType::HEALTH: return "HEALTH";
        case SkillType::SPIN: return "SPIN";
        case SkillType::RAGE: return "RAGE";
        case SkillType::DASH: return "DASH";
        case SkillType::DOUBLE_PUNCH: return "DOUBLE_PUNCH";
        case SkillType::ARMOR: return "ARMOR";
        case SkillType::MEGA_PUNCH: return "MEGA_PUNCH";
        case SkillType::INVISIBLE: return "INVISIBLE";
        case SkillType::GROUND_ATTACK: return "GROUND_ATTACK";
    }
    // Reached only by a value that is not one of the listed skills.
    return "SPEED";
}

// The ordered JSON type keeps keys in the order they are added. Without a match controller its
// figures are 0, and without a player's fighter so are score and level.
std::string MatchStats::ToJson(const RunInfo& run, const GameManager* gm) const {
    nlohmann::ordered_json j;
    j["seed"] = run.seed;
    j["sim_seconds"] = run.simSeconds;
    j["frames"] = run.frames;
    j["wall_seconds"] = run.wallSeconds;
    j["pieces_eaten"] = piecesEaten;
    j["punches_landed"] = punchesLanded;
    j["knockouts"] = knockouts;
    // The highest level any fighter reached, whereas the player's "level" below is the current
    // one.
    j["max_level"] = maxLevel;
    nlohmann::ordered_json player;
    const Cat* cat = gm ? gm->player : nullptr;
    player["score"] = cat ? cat->progress.score : 0;
    player["kills"] = gm ? gm->playerKillCount : 0;
    player["deaths"] = playerDeaths;
    player["max_combo"] = gm ? gm->playerMaxCombo : 0;
    player["level"] = cat ? cat->progress.currentLevel : 0;
    j["player"] = player;
    nlohmann::ordered_json skills;
    for (size_t i = 0; i < ultimates.size(); ++i) skills[SkillName(static_cast<SkillType>(i))] = ultimates[i];
    j["ultimates"] = skills;
    return j.dump(2);
}

}  // namespace game
