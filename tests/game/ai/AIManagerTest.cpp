#include <gtest/gtest.h>

#include "game/ai/AIManager.h"
#include "game/fighter/FighterFixture.h"

using game::AIManager;
using game::Cat;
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
    b.skillState.isInvisible = true;
    c.Object().SetActive(false);
    EXPECT_EQ(Ai().requestClosestCat({0, 0, 0}, "Me", true), nullptr);
}

TEST_F(AIManagerTest, EveryFighterCarryingTheAskersNameIsSkipped) {
    AddBot({50, 0, 0}, "X");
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
    EXPECT_EQ(Ai().requestClosestBoostPiece({30, 30, 0}), (Vec3{0, 4, 0}));
}
