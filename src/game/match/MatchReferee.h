#pragma once
// The match referee: it hears every fighter (FighterEvents.h) and the player's input (PlayerEvents.h),
// and is the one place that counts the match: the player's results on the match controller (score,
// kills, best combo, level, body size and maximum health), the save's kill total, the HUD texts that
// show them, and, when a run asks for them, the run statistics.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneSingleton.h"
#include "game/match/MatchStats.h"

namespace game {

struct ScoreGained;

class MatchReferee : public engine::Component, public engine::SceneSingleton<MatchReferee> {
public:
    // Counts this match's statistics into `stats` (which outlives the scene) from now on.
    void CountStatistics(MatchStats& stats);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlayerScored(const ScoreGained& gain);
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
