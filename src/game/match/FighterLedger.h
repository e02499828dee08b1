#pragma once
// One line per fighter life of a match, for balancing: which skin and skill it wore, how long it lasted,
// whether it was knocked out, its knock-outs, score, level and the ultimates it fired. A life begins
// when a fighter is seen up and about in the match and ends at its knock-out or at the end of the run.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "game/skins/SkillType.h"

namespace game {

class Cat;

class FighterLedger : public engine::Component {
public:
    struct Life {
        bool player = false;
        std::string skin;
        SkillType skill = SkillType::SPEED;
        double start = 0, end = 0;  // game seconds
        bool knockedOut = false;
        int knockouts = 0, score = 0, level = 1, ultimates = 0;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Ends the lives still running and returns every life, in the order they began.
    const std::vector<Life>& Close();
    // The lives as CSV with a header row.
    static std::string ToCsv(const std::vector<Life>& lives);

private:
    Life* Running(const Cat* cat);
    void Begin(const Cat& cat);
    void End(const Cat& cat, bool knockedOut);

    std::vector<Life> lives_;
    std::unordered_map<const Cat*, size_t> running_;  // fighters are pooled: a pointer is one body
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
