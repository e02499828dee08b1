/*
 * Records fighter lives in lives_, with running_ mapping a living fighter to the index of its open
 * record. OnUpdate opens records by polling the manager's fighters, bus events count knock-outs
 * and ultimates and close records, and Close ends the rest. Records are not removed from lives_,
 * so the stored indices stay valid as it grows.
 */
#include "game/match/FighterLedger.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/match/GameManager.h"
#include "game/match/MatchStats.h"
#include "game/skins/SkinController.h"

namespace game {

void FighterLedger::OnCreate() {
    engine::EventBus& bus = GetScene().Events();
    subscriptions_.push_back(bus.Subscribe<KnockedOut>([this](const KnockedOut& ko) {
        // The attacker is credited before the victim's record closes; Running accepts a null
        // attacker.
        if (Life* killer = Running(ko.attacker)) ++killer->knockouts;
        if (ko.victim) End(*ko.victim, true);
    }));
    subscriptions_.push_back(bus.Subscribe<SkillFired>([this](const SkillFired& fired) {
        if (Life* life = Running(fired.fighter)) ++life->ultimates;
    }));
}

void FighterLedger::OnDestroy() { subscriptions_.clear(); }

void FighterLedger::OnUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The contains check allows one open record per fighter. Once End has erased it, the same
    // pointer can begin a new life.
    for (const Cat* cat : gm->cats)
        if (cat && !cat->vitals.isDead && cat->Object().ActiveInHierarchy() && !running_.contains(cat)) Begin(*cat);
}

// The pointer holds only until the next Begin, whose push_back may move the records.
FighterLedger::Life* FighterLedger::Running(const Cat* cat) {
    auto it = cat ? running_.find(cat) : running_.end();
    return it == running_.end() ? nullptr : &lives_[it->second];
}

void FighterLedger::Begin(const Cat& cat) {
    Life life;
    life.player = cat.IsPlayer();
    life.skin = cat.equippedSkin ? cat.equippedSkin->skinName : "";
    life.skill = cat.equippedSkin ? cat.equippedSkin->skillType : SkillType::SPEED;
    life.start = engine::Time::Now();
    // The size before the push is the index the new record will get.
    running_[&cat] = lives_.size();
    lives_.push_back(std::move(life));
}

void FighterLedger::End(const Cat& cat, bool knockedOut) {
    Life* life = Running(&cat);
    // A fighter without an open record is ignored, so a second End leaves the first one's figures
    // alone.
    if (!life) return;
    life->end = engine::Time::Now();
    life->knockedOut = knockedOut;
    life->score = cat.progress.score;
    life->level = cat.progress.currentLevel;
    running_.erase(&cat);
}

const std::vector<FighterLedger::Life>& FighterLedger::Close() {
    std::vector<const Cat*> still;
    // The fighters are copied out first because End erases from running_, which would break a loop
    // over it.
    for (const auto& [cat, index] : running_) still.push_back(cat);
    for (const Cat* cat : still) End(*cat, false);
    return lives_;
}

std::string FighterLedger::ToCsv(const std::vector<Life>& lives) {
    std::string out = "fighter,skin,skill,start_s,end_s,knocked_out,knockouts,score,level,ultimates\n";
    for (const Life& l : lives) {
        out += l.player ? "player," : "bot,";
        out += l.skin + "," + MatchStats::SkillName(l.skill) + ",";
        out += std::to_string(l.start) + "," + std::to_string(l.end) + ",";
        out += std::to_string(l.knockedOut ? 1 : 0) + "," + std::to_string(l.knockouts) + "," + std::to_string(l.score) +
               "," + std::to_string(l.level) + "," + std::to_string(l.ultimates) + "\n";
    }
    return out;
}

}  // namespace game
