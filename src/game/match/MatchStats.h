#pragma once
// Counters of a running match for balancing, soak and benchmark runs: pieces eaten, punches landed,
// knock-outs, the highest level reached, the player's deaths and the ultimate firings per skill. It
// counts what the fighters announce on the event bus it listens to.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EventBus.h"
#include "game/skins/SkillType.h"

namespace game {

class Cat;
class GameManager;

class MatchStats {
public:
    MatchStats() = default;
    MatchStats(const MatchStats&) = delete;
    MatchStats& operator=(const MatchStats&) = delete;

    // Starts counting the fighters' events on `bus` (until this object is destroyed).
    void Listen(engine::EventBus& bus);

    int piecesEaten = 0;
    int punchesLanded = 0;
    int knockouts = 0;
    int maxLevel = 1;
    int playerDeaths = 0;
    std::array<int, 10> ultimates{};

    void CountKnockout(const Cat& victim, const Cat* killer);
    void ReachedLevel(int level);
    void CountUltimate(SkillType skill);

    static const char* SkillName(SkillType skill);

    struct RunInfo {
        uint64_t seed = 0;
        double simSeconds = 0;
        int64_t frames = 0;
        double wallSeconds = 0;
    };
    // One JSON object with the run, the counters and the player's results.
    std::string ToJson(const RunInfo& run, const GameManager* gm) const;

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
