/*
 * Checks when a skin's goal counts as reached, first on SkinGoals directly and then through the
 * unlock queue of GameManager. A goal is judged in two places: at the start against the saved
 * records, and at death against the match just played. The two differ on an equal count for some
 * goals, so a table spells out the expected answer per goal. The later tests build a small scene
 * with skin cards under one parent, and the queue holds the positions of those cards in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/match/MatchFixture.h"
#include "game/match/SkinGoals.h"

using game::SaveState;
using game::SkinController;
using game::SkinGoals;

namespace {

// One row per kind of goal. The setters let the same loop write a value into the skin, the save
// and the match record without knowing which field the goal uses.
struct GoalCase {
    const char* name;
    std::function<void(SkinController&)> goal;  // sets one goal to 10
    std::function<void(SaveState&, int)> saved;  // the saved record of that goal
    std::function<void(SkinGoals::MatchRecord&, int)> match;
    // Whether a count of exactly the goal is enough at each of the two checks. Score is the row
    // where they differ: 10 of 10 is enough at the start but not at death.
    bool equalAtStart;
    bool equalAtDeath;
};

const GoalCase kCases[] = {
    {"total kills", [](SkinController& s) { s.killProgressCount = 10; },
     [](SaveState& s, int v) { s.totalKillCount = v; }, [](SkinGoals::MatchRecord& m, int v) { m.totalKills = v; },
     true, true},
    {"kills in one match", [](SkinController& s) { s.oneGameKillCount = 10; },
     [](SaveState& s, int v) { s.bestKill = v; }, [](SkinGoals::MatchRecord& m, int v) { m.kills = v; }, true, true},
    {"score", [](SkinController& s) { s.scoreCount = 10; }, [](SaveState& s, int v) { s.bestScore = v; },
     [](SkinGoals::MatchRecord& m, int v) { m.score = v; }, true, false},
    {"survival time", [](SkinController& s) { s.surviveTime = 10; },
     [](SaveState& s, int v) { s.bestSurviveTime = v; }, [](SkinGoals::MatchRecord& m, int v) { m.surviveSeconds = v; },
     false, false},
    {"best combo", [](SkinController& s) { s.maxComboCount = 10; }, [](SaveState& s, int v) { s.bestMaxCombo = v; },
     [](SkinGoals::MatchRecord& m, int v) { m.maxCombo = v; }, false, false},
};

class SkinGoalsTest : public MatchFixture {
protected:
    // Makes the shared parent on first use, so a test that needs no cards leaves the scene without
    // one.
    SkinController& Card(const std::string& name, const std::function<void(SkinController&)>& configure) {
        if (!parent_) parent_ = &Scene().CreateObject("Skins");
        return AddCard(*parent_, name, configure);
    }
    engine::SceneObject* parent_ = nullptr;
};

}  // namespace

TEST_F(SkinGoalsTest, EqualCountsAtStartAndAtDeathAsEachGoalSays) {
    for (const GoalCase& c : kCases) {
        SkinController& skin = Card(c.name, c.goal);
        // One below, equal and one above the goal of 10. The outer two give the same answer in
        // each row, and 10 is where the two flags decide.
        for (int value : {9, 10, 11}) {
            SaveState save;
            c.saved(save, value);
            SkinGoals::MatchRecord match;
            c.match(match, value);
            bool expectStart = value > 10 || (value == 10 && c.equalAtStart);
            bool expectDeath = value > 10 || (value == 10 && c.equalAtDeath);
            EXPECT_EQ(SkinGoals::MetAtStart(skin, save), expectStart) << c.name << " saved " << value;
            EXPECT_EQ(SkinGoals::MetAtDeath(skin, match), expectDeath) << c.name << " match " << value;
        }
    }
}

TEST_F(SkinGoalsTest, OnlyTheFirstGoalSetDecides) {
    SkinController& both = Card("both", [](SkinController& s) {
        s.killProgressCount = 50;
        s.scoreCount = 100;
    });
    SaveState save;
    save.bestScore = 100000;
    // The kill goal comes before the score goal. The save has no kills recorded, so the skin stays
    // locked although a best score of 100000 is far beyond its 100.
    EXPECT_EQ(SkinGoals::DecidingGoal(both), SkinGoals::Goal::TotalKills);
    EXPECT_FALSE(SkinGoals::MetAtStart(both, save));
    SkinController& none = Card("lottery", [](SkinController&) {});
    EXPECT_EQ(SkinGoals::DecidingGoal(none), SkinGoals::Goal::None);
    // A skin without a goal is not unlocked by any count, however large, so a missing goal must
    // not be read as a goal of 0.
    EXPECT_FALSE(SkinGoals::MetAtDeath(none, {1000, 1000000, 1000, 1000, 1000}));
}

TEST_F(SkinGoalsTest, AScoreOfExactlyTheGoalQueuesAtTheNextStartButNotAtDeath) {
    SaveState stored;
    stored.isFirstPlay = false;
    stored.bestScore = 1000;
    // The flag is the locked state, so false stores this skin as already unlocked.
    stored.skinsStatus = {{std::string("unlocked"), false}};
    StoreSave(stored);
    AddSaveManager();
    engine::SceneObject& parent = Scene().CreateObject("Skins");
    AddCard(parent, "defaultSkin", [](SkinController& s) { s.isDefaultSkin = true; });
    AddCard(parent, "scorer", [](SkinController& s) { s.scoreCount = 1000; });
    AddCard(parent, "unlocked", [](SkinController& s) { s.scoreCount = 10; });  // unlocked: never queued
    game::GameManager& gm = AddGameManager([&](game::GameManager& g) { g.skinsParent = &parent; });
    // Filled while the manager starts. The cards are 0 defaultSkin, 1 scorer and 2 unlocked, and
    // the saved 1000 equals the scorer's goal, which is enough here. Card 2 is also past its goal
    // of 10 but is no longer locked.
    EXPECT_EQ(gm.unlockedSkinList, (std::vector<int>{1}));
    // Emptied so that what follows shows the queueing at death alone.
    gm.unlockedSkinList.clear();
    gm.playerScore = 1000;
    gm.QueueSkinsUnlockedByMatch();
    EXPECT_TRUE(gm.unlockedSkinList.empty());
    gm.playerScore = 1001;
    gm.QueueSkinsUnlockedByMatch();
    gm.QueueSkinsUnlockedByMatch();  // queued again, whether or not it is already waiting
    EXPECT_EQ(gm.unlockedSkinList, (std::vector<int>{1, 1}));
}

TEST_F(SkinGoalsTest, AtDeathTheSurvivalTimeCountsInWholeSeconds) {
    AddSaveManager();
    engine::SceneObject& parent = Scene().CreateObject("Skins");
    AddCard(parent, "runner", [](SkinController& s) { s.surviveTime = 12; });
    game::GameManager& gm = AddGameManager([&](game::GameManager& g) { g.skinsParent = &parent; });
    gm.unlockedSkinList.clear();
    // 12.9 is cut to 12, which equals the goal of 12, and survival time has to exceed it. At 13.0
    // the whole seconds are 13 and the skin is queued.
    gm.playerDieTime = 12.9f;
    gm.QueueSkinsUnlockedByMatch();
    EXPECT_TRUE(gm.unlockedSkinList.empty());
    gm.playerDieTime = 13.0f;
    gm.QueueSkinsUnlockedByMatch();
    EXPECT_EQ(gm.unlockedSkinList, (std::vector<int>{0}));
}
