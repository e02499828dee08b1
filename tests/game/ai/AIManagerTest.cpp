/*
 * Checks AIManager's two searches, for the nearest rival fighter and for the nearest boost piece,
 * on small hand-placed cases and on seeded random layouts. In the random tests a plain walk over
 * the fighter or piece list gives the expected answer. Fighters moved by hand are announced with
 * FightersMoved or a Step before the next query, while hiding and renaming need no notice. The
 * layouts depend on the seed and on the order of the draws, so adding a draw changes what follows
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ai/AIManager.h"
#include "game/fighter/FighterFixture.h"
#include "support/RivalWalk.h"

using game::AIManager;
using game::Cat;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

class AIManagerTest : public FighterFixture {
protected:
    AIManager& Ai() { return *AIManager::Instance; }
};

TEST_F(AIManagerTest, ASecondServiceDestroysItselfAndTheFirstStays) {
    AIManager* first = AIManager::Instance;
    engine::SceneObject& o = Scene().CreateObject("Second", nullptr, false);
    auto& second = o.AddComponent<AIManager>();
    o.SetActive(true);
    EXPECT_EQ(AIManager::Instance, first);
    EXPECT_TRUE(second.IsDestroyed());
}

TEST_F(AIManagerTest, OnEqualDistancesTheEarlierFighterWins) {
    // A and B are both 5 from the asker, so only their order in the list can decide. Me stands at
    // distance 0 and is passed over by name.
    Cat& a = AddBot({5, 0, 0}, "A");
    Cat& b = AddBot({-5, 0, 0}, "B");
    AddBot({0, 0, 0}, "Me");
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &a);
    (void)b;
}

TEST_F(AIManagerTest, AnAskerAtTheHeadOfTheListGetsTheSecondAsFirstCandidate) {
    AddBot({0, 0, 0}, "Me");
    Cat& b = AddBot({30, 0, 0}, "B");
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &b);
}

TEST_F(AIManagerTest, AnInvisibleFirstCandidateCapsTheSearchAtOneHundred) {
    Cat& first = AddBot({1, 0, 0}, "Ghost");
    Cat& far = AddBot({120, 0, 0}, "Far");
    first.skillState.isInvisible = true;
    // With the hidden Ghost first, a rival has to be nearer than 100: Far is refused at 120 and
    // found at 99. With Ghost visible at 130 there is no such limit, and Far wins at 120.
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), nullptr);
    first.skillState.isInvisible = false;
    first.Object().SetPosition({130, 0, 0});
    Ai().FightersMoved();
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &far);
    far.Object().SetPosition({99, 0, 0});
    Ai().FightersMoved();
    first.skillState.isInvisible = true;
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &far);
}

TEST_F(AIManagerTest, AnInactiveFirstCandidateIsReturnedWhenNobodyActiveIsNearer) {
    Cat& first = AddBot({3, 0, 0}, "Gone");
    Cat& other = AddBot({20, 0, 0}, "Other");
    first.Object().SetActive(false);
    // Gone is first in the list, so it counts as a candidate even while inactive, and its distance
    // of 3 beats Other's 20. Once moved to 2, Other wins.
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &first);
    other.Object().SetPosition({2, 0, 0});
    Ai().FightersMoved();
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &other);
    // Later inactive fighters are skipped.
    other.Object().SetActive(false);
    first.Object().SetActive(true);
    first.Object().SetPosition({50, 0, 0});
    Ai().FightersMoved();
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &first);
}

TEST_F(AIManagerTest, WithEveryOtherFighterInvisibleOrInactiveTheAnswerIsNone) {
    AddBot({0, 0, 0}, "Me");
    Cat& b = AddBot({4, 0, 0}, "B");
    Cat& c = AddBot({6, 0, 0}, "C");
    // Me heads the list, so B becomes the first candidate; being hidden it cannot be the answer,
    // and C is inactive without being first.
    b.skillState.isInvisible = true;
    c.Object().SetActive(false);
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), nullptr);
}

TEST_F(AIManagerTest, EveryFighterCarryingTheAskersNameIsSkipped) {
    AddBot({50, 0, 0}, "X");
    // Me is the nearest at 1 and not at the head of the list, so it has to be rejected by name
    // during the search itself.
    AddBot({1, 0, 0}, "Me");
    Cat& other = AddBot({5, 0, 0}, "Y");
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), &other);
}

TEST_F(AIManagerTest, TheNearestPieceOrThePreviousAnswerWhenNoneIsActive) {
    game::PoolManager& pools = AddPools(1, 3);
    StopPieceTimer();
    engine::SceneObject* p1 = pools.Spawn(game::PoolManager::kPiecePool, {10, 0, 0}, 0);
    engine::SceneObject* p2 = pools.Spawn(game::PoolManager::kPiecePool, {0, 4, 0}, 0);
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(Ai().requestClosestBoostPiece({0, 0, 0}), (Vec3{0, 4, 0}));
    pools.Despawn(*p1);
    pools.Despawn(*p2);
    // With both pieces gone the asker's new position does not matter: the answer of the previous
    // query comes back.
    EXPECT_EQ(Ai().requestClosestBoostPiece({30, 30, 0}), (Vec3{0, 4, 0}));
}

TEST_F(AIManagerTest, TheNearestRivalIsTheOneAWalkOverTheListFindsOnSeededLayouts) {
    struct Layout {
        const char* name;
        int steps;  // positions on a lattice of this many steps of 2 each way (0: scattered over 90 by 90)
    };
    const Layout layouts[] = {{"scattered", 0}, {"lattice with ties", 6}, {"crowded lattice", 2}};
    Random::Seed(21);
    std::vector<Cat*> bots;
    // Fighters 4, 13, 22 and 31 share a name, so a query under it has to skip all four and not
    // just the asker.
    for (int i = 0; i < 40; ++i) bots.push_back(&AddBot({}, i % 9 == 4 ? "Twin" : ""));
    for (const Layout& layout : layouts) {
        auto place = [&] {
            if (layout.steps == 0) return Vec3{Random::Range(-45.0f, 45.0f), Random::Range(-45.0f, 45.0f), 0};
            // Range leaves out its upper bound for ints, so 6 steps give the 13 values from -12 to
            // 12 on each axis. With 2 steps there are only 25 spots for 40 fighters, which forces
            // some to share one.
            return Vec3{Random::Range(-layout.steps, layout.steps + 1) * 2.0f,
                        Random::Range(-layout.steps, layout.steps + 1) * 2.0f, 0};
        };
        for (Cat* bot : bots) bot->Object().SetPosition(place());
        for (int round = 0; round < 12; ++round) {
            // Fighters wander between cells or across the field, hide, leave and come back.
            for (Cat* bot : bots) {
                if (Random::Range(0, 3) == 0) bot->Object().SetPosition(place());
                bot->skillState.isInvisible = Random::Range(0, 7) == 0;
                if (Random::Range(0, 10) == 0) bot->Object().SetActive(!bot->Object().ActiveSelf());
            }
            Ai().FightersMoved();
            for (int ask = 0; ask < 30; ++ask) {
                const Cat& asker = *bots[Random::Range(0, static_cast<int>(bots.size()))];
                const Vec3 at = ask % 3 == 0 ? place() : asker.Position();
                const std::string name = ask % 7 == 0 ? std::string("Nobody") : asker.catName;
                // Pointers are compared and not distances, so a tie must fall to the same fighter
                // in both searches.
                EXPECT_EQ(Ai().requestClosestCat(at, name, true), WalkForRival(Gm().cats, at, name))
                    << layout.name << " round " << round << " ask " << ask;
            }
        }
    }
}

// Between two queries of one frame fighters hide, show again and change names (some to the asker's),
// with no word to the service; askers pass their own name as the scans do, or a copy of it.
TEST_F(AIManagerTest, TheNearestRivalFollowsHidingAndRenamingBetweenQueriesOfAFrame) {
    struct Case {
        const char* name;
        int steps;         // lattice of this many steps of 2 each way (ties)
        int hideOneIn;     // each change hides or shows a fighter with this odds
        bool ownName;      // the asker passes its own name rather than a copy
    };
    const Case cases[] = {{"few hidden, own name", 5, 8, true},
                          {"few hidden, copied name", 5, 8, false},
                          {"most hidden, own name", 3, 2, true},
                          {"crowded, copied name", 1, 3, false}};
    Random::Seed(33);
    std::vector<Cat*> bots;
    for (int i = 0; i < 40; ++i) bots.push_back(&AddBot({}));
    const std::string names[] = {"Ann", "Bo", "Cy", "Twin"};
    for (const Case& c : cases) {
        for (Cat* bot : bots)
            bot->Object().SetPosition({Random::Range(-c.steps, c.steps + 1) * 2.0f, Random::Range(-c.steps, c.steps + 1) * 2.0f, 0});
        // The step lets the service take in the new positions. The 120 asks and their 360 changes
        // then run with no further step, so they belong to one frame.
        Step();
        for (int ask = 0; ask < 120; ++ask) {
            for (int change = 0; change < 3; ++change) {
                Cat& changed = *bots[Random::Range(0, static_cast<int>(bots.size()))];
                // About half of the changes touch visibility. With hideOneIn at 8 such a change
                // hides the fighter one time in eight and otherwise shows it; at 2 it hides half
                // the time.
                if (Random::Range(0, 2) == 0)
                    changed.skillState.isInvisible = Random::Range(0, c.hideOneIn) == 0;
                else
                    changed.catName = names[Random::Range(0, 4)];
            }
            Cat& asker = *bots[Random::Range(0, static_cast<int>(bots.size()))];
            const std::string copy = asker.catName;
            // The reference binds either to the asker's own string or to an equal one at another
            // address, so both ways of passing the name are covered. The copy is a named local so
            // that it lives as long as the reference.
            const std::string& name = c.ownName ? asker.catName : copy;
            EXPECT_EQ(Ai().requestClosestCat(asker.Position(), name, true), WalkForRival(Gm().cats, asker.Position(), name))
                << c.name << " ask " << ask;
        }
    }
}

TEST_F(AIManagerTest, TheNearestPieceIsTheOneAWalkOverTheSpawnedListFinds) {
    game::PoolManager& pools = AddPools(1, 120);
    StopPieceTimer();
    Random::Seed(4);
    for (int i = 0; i < 100; ++i)
        pools.Spawn(game::PoolManager::kPiecePool, {Random::Range(-5, 6) * 3.0f, Random::Range(-5, 6) * 3.0f, 0}, 0);
    for (int round = 0; round < 5; ++round) {
        // The rounds remove 40 of the 100 pieces in total. The last removal still finds 61 in the
        // list, so an index of up to 59 is valid.
        for (int gone = 0; gone < 8; ++gone) pools.Despawn(*pools.Spawned()[Random::Range(0, 60)]);
        for (int ask = 0; ask < 20; ++ask) {
            // Pieces sit on multiples of 3 and asks on multiples of 1.5, so ties are common: from
            // 1.5, both 0 and 3 are 1.5 away.
            const Vec3 at{Random::Range(-6, 7) * 1.5f, Random::Range(-6, 7) * 1.5f, 0};
            // Strict less-than keeps the earliest of equally near pieces, and the service has to
            // settle on the same position.
            size_t best = 0;
            for (size_t i = 1; i < pools.SpawnedCount(); ++i)
                if (Vec2::Distance(pools.Spawned()[i]->Position().xy(), at.xy()) <
                    Vec2::Distance(pools.Spawned()[best]->Position().xy(), at.xy()))
                    best = i;
            EXPECT_EQ(Ai().requestClosestBoostPiece(at), pools.Spawned()[best]->Position())
                << "round " << round << " ask " << ask;
        }
    }
}

namespace {
// Runs a step of the test in the update phase, after the pieces' own updates (as a knock-out does).
class DuringUpdate : public engine::Component {
public:
    std::function<void()> step;
    void OnUpdate() override {
        // The check lets the component run with no step set, since calling an empty std::function
        // throws.
        if (step) step();
    }
};
}  // namespace

TEST_F(AIManagerTest, FlungSpawnedAndStrayPiecesAreFoundWhereTheyLieFrameAfterFrame) {
    game::PoolManager& pools = AddPools(1, 400);
    StopPieceTimer();
    Random::Seed(8);
    auto spawn = [&](Vec3 at) { return pools.Spawn(game::PoolManager::kPiecePool, at, 0); };
    for (int i = 0; i < 20; ++i) spawn({Random::Range(-40.0f, 40.0f), Random::Range(-40.0f, 40.0f), 0});
    // Draws from the first half of the list, so at least two pieces must be spawned; the test
    // starts with 20.
    auto someSpawned = [&] { return pools.Spawned()[Random::Range(0, static_cast<int>(pools.SpawnedCount()) / 2)]; };
    auto walk = [&](Vec3 at) {
        size_t best = 0;
        for (size_t i = 1; i < pools.SpawnedCount(); ++i)
            if (Vec2::Distance(pools.Spawned()[i]->Position().xy(), at.xy()) <
                Vec2::Distance(pools.Spawned()[best]->Position().xy(), at.xy()))
                best = i;
        return pools.Spawned()[best]->Position();
    };
    int moved = 0;
    engine::SceneObject& driver = Scene().CreateObject("Driver", nullptr, false);
    driver.AddComponent<DuringUpdate>().step = [&] {
        // Bursts fling fresh and old pieces, some land far outside the field, and the list grows well
        // past the size the grid was laid out for.
        for (int burst = 0; burst < 6; ++burst) {
            // About two bursts in three spawn a piece and the rest fling an existing one, so the
            // 240 bursts of 40 frames ask for about 160 new pieces.
            const bool fresh = Random::Range(0, 3) != 0;
            engine::SceneObject* piece = fresh ? spawn({Random::Range(-40.0f, 40.0f), Random::Range(-40.0f, 40.0f), 0})
                                               : someSpawned();
            if (!piece) continue;
            piece->GetComponent<game::Piece>()->Fling({Random::Range(-900.0f, 900.0f), Random::Range(-900.0f, 900.0f)});
        }
        if (Random::Range(0, 7) == 0) spawn({Random::Range(-300.0f, 300.0f), 250, 0});
        if (Random::Range(0, 3) == 0) pools.Despawn(*someSpawned());
    };
    driver.SetActive(true);
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<std::pair<engine::SceneObject*, Vec3>> before;
        for (engine::SceneObject* piece : pools.Spawned()) before.push_back({piece, piece->Position()});
        Step();
        for (auto [piece, at] : before) moved += piece->ActiveSelf() && piece->Position() != at;
        for (int ask = 0; ask < 12; ++ask) {
            const Vec3 at{Random::Range(-60.0f, 60.0f), Random::Range(-60.0f, 60.0f), 0};
            EXPECT_EQ(Ai().requestClosestBoostPiece(at), walk(at)) << "frame " << frame << " ask " << ask;
        }
    }
    // These two bounds keep the test meaningful: if flung pieces stayed put or the list stayed
    // short, the comparisons above could pass without covering movement or growth.
    EXPECT_GT(moved, 100);
    EXPECT_GT(pools.SpawnedCount(), 150u);
}

TEST_F(AIManagerTest, PieceQueriesFollowAPoolManagerThatReplacesTheFirstAndOutliveTheService) {
    Random::Seed(12);
    auto walk = [](game::PoolManager& pools, Vec3 at) {
        const std::vector<engine::SceneObject*>& list = pools.Spawned();
        size_t best = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (Vec2::Distance(list[i]->Position().xy(), at.xy()) < Vec2::Distance(list[best]->Position().xy(), at.xy()))
                best = i;
        return list[best]->Position();
    };
    auto spawnAndAsk = [&](game::PoolManager& pools, const char* which) {
        // 30 pieces less 3 in each of 4 rounds leaves 18, so the list is not empty when an index
        // is drawn or the walk reads its first entry.
        for (int i = 0; i < 30; ++i)
            pools.Spawn(game::PoolManager::kPiecePool, {Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f), 0}, 0);
        for (int round = 0; round < 4; ++round) {
            for (int gone = 0; gone < 3; ++gone)
                pools.Despawn(*pools.Spawned()[Random::Range(0, static_cast<int>(pools.SpawnedCount()))]);
            for (int ask = 0; ask < 10; ++ask) {
                const Vec3 at{Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f), 0};
                EXPECT_EQ(Ai().requestClosestBoostPiece(at), walk(pools, at)) << which << " round " << round;
            }
            Step();
        }
    };
    StopPieceTimer();
    game::PoolManager& first = AddPools(1, 60);
    spawnAndAsk(first, "first");
    Scene().Destroy(first.Object());
    // The step lets the removal complete before the second manager arrives. From then on the
    // answers must match the second manager's list, with nothing left over from the first.
    Step();
    game::PoolManager& second = AddPools(1, 60);
    spawnAndAsk(second, "second");
    // The service goes first: the pool manager tells nobody any more.
    Scene().Destroy(Ai().Object());
    Step();
    EXPECT_EQ(AIManager::Instance, nullptr);
    while (second.SpawnedCount() > 0) second.Despawn(*second.FirstSpawned());
    // Emptying the list and spawning once more must both work with the service gone.
    second.Spawn(game::PoolManager::kPiecePool);
    EXPECT_EQ(second.SpawnedCount(), 1u);
}
