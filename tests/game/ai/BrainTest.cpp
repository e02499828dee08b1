#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/RigidBody2D.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterFixture.h"

using game::AIState;
using game::Brain;
using game::Cat;
using engine::Vec2;
using engine::Vec3;

class BrainTest : public FighterFixture {};

TEST_F(BrainTest, ABotCrossingTheRightBorderTurnsBackAndStopsDeciding) {
    Cat& bot = AddBot({50.5f, 0, 0});
    Brain& brain = *bot.brain;
    brain.direction = {0.8f, 0.6f};
    EXPECT_TRUE(brain.checkBoundries());
    EXPECT_TRUE(brain.isOnEdge);
    EXPECT_FLOAT_EQ(brain.direction.x, -0.8f);
    EXPECT_FLOAT_EQ(brain.direction.y, 0.6f);
    EXPECT_EQ(brain.newDirection, brain.direction);
    EXPECT_FLOAT_EQ(brain.StateTimer(), 1);
    bot.Object().SetPosition({0, 0, 0});
    EXPECT_FALSE(brain.checkBoundries());
    EXPECT_FALSE(brain.isOnEdge);
}

TEST_F(BrainTest, OneAxisIsCorrectedPerFrameXFirst) {
    Cat& bot = AddBot({-51, 51, 0});
    Brain& brain = *bot.brain;
    brain.direction = {-0.6f, 0.8f};
    brain.checkBoundries();
    EXPECT_FLOAT_EQ(brain.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(brain.direction.y, 0.8f);
}

TEST_F(BrainTest, AttackOddsAreSevenInTenAgainstEqualsAndEightInTenAgainstSmaller) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    Cat& rival = AddBot({3, 0, 0}, "Rival");
    bot.nearestCat = &rival;
    auto attackShare = [&](float botSize, float rivalSize) {
        int attacks = 0;
        const int trials = 4000;
        for (int i = 0; i < trials; ++i) {
            bot.vitals.bodySize = botSize;
            rival.vitals.bodySize = rivalSize;
            bot.brain->TargetAI({3, 0});
            attacks += bot.brain->newDirection.x > 0;  // attacking turns towards the rival
            bot.StopAllCoroutines();
            bot.brain->StopAllCoroutines();
            bot.brain->isRotating = false;
        }
        return static_cast<float>(attacks) / trials;
    };
    EXPECT_NEAR(attackShare(1, 1), 0.7f, 0.03f);
    EXPECT_NEAR(attackShare(1, 2), 0.7f, 0.03f);
    EXPECT_NEAR(attackShare(2, 1), 0.8f, 0.03f);
    bot.skillState.isRaging = true;
    EXPECT_FLOAT_EQ(attackShare(1, 2), 1.0f);
}

TEST_F(BrainTest, ABotWhosePunchIsInProgressBacksAway) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    Cat& rival = AddBot({3, 0, 0}, "Rival");
    bot.nearestCat = &rival;
    bot.punch.isAttacking = true;
    bot.brain->TargetAI({3, 0});
    EXPECT_LT(bot.brain->newDirection.x, 0);
    EXPECT_TRUE(bot.brain->isRotating);
}

TEST_F(BrainTest, AnIdleBotRunsFromAFighterNineAwayThenTargetsItAtTheNextScan) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    Cat& rival = AddBot({9, 0, 0}, "Rival");
    rival.brain->SetEnabled(false);
    bot.nearestCat = &rival;
    bot.brain->MovementAI();
    EXPECT_LT(bot.brain->newDirection.x, -0.99f);
    bot.ScanNearestRival();
    EXPECT_EQ(bot.brain->state, AIState::Targetting);
}

TEST_F(BrainTest, TheVisibleLivingPlayerWithinTenIsAlwaysTheTarget) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    AddBot({2, 0, 0}, "Close");
    Cat& player = AddPlayer({9, 0, 0});
    bot.ScanNearestRival();
    EXPECT_EQ(bot.nearestCat, &player);
    EXPECT_EQ(bot.brain->state, AIState::Targetting);
    player.skillState.isInvisible = true;
    bot.ScanNearestRival();
    EXPECT_NE(bot.nearestCat, &player);
}

TEST_F(BrainTest, AFarmingBotIsNeverSetBackToIdleButTargetsARivalWithinTen) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    Cat& rival = AddBot({30, 0, 0}, "Rival");
    bot.brain->state = AIState::Farming;
    bot.ScanNearestRival();
    EXPECT_EQ(bot.brain->state, AIState::Farming);
    rival.Object().SetPosition({5, 0, 0});
    game::AIManager::Instance->FightersMoved();
    bot.ScanNearestRival();
    EXPECT_EQ(bot.brain->state, AIState::Targetting);
}

TEST_F(BrainTest, AHunterIgnoresNearbyPiecesAndOthersTurnToThem) {
    game::PoolManager& pools = AddPools(1, 2);
    StopPieceTimer();
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    ASSERT_NE(pools.Spawn(game::PoolManager::kPiecePool, {0, 5, 0}, 0), nullptr);
    bot.brain->newDirection = {1, 0};
    bot.brain->difficulty = game::AIDifficulty::Hunter;
    bot.ScanNearestPiece();
    EXPECT_EQ(bot.brain->newDirection, (Vec2{1, 0}));
    bot.brain->difficulty = game::AIDifficulty::Normal;
    bot.ScanNearestPiece();
    EXPECT_NEAR(bot.brain->newDirection.y, 1, 1e-5f);
    EXPECT_FLOAT_EQ(bot.brain->movementDecisionTimer, 0);
}

TEST_F(BrainTest, ASharpTurnMovesTheHeadingByTheRightAxisOverTheRotationSpeed) {
    Cat& bot = AddBot({0, 0, 0}, "Bot");
    Brain& brain = *bot.brain;
    bot.vitals.isDead = false;
    bot.body->SetRotation(0);  // facing +y: the right axis is +x
    brain.direction = {0, 1};
    brain.newDirection = {-1, 0};  // a left turn: z of the cross product is positive
    bot.motion.rotationSpeed = 4;
    brain.OnUpdate();
    Vec2 expected = Vec2{-0.25f, 1}.Normalized();
    EXPECT_NEAR(brain.direction.x, expected.x, 1e-4f);
    EXPECT_NEAR(brain.direction.y, expected.y, 1e-4f);
}

// Each brain leaves word with the brain updated before it; brains destroyed at any place of the update
// order (the last updated among them, the first, one in between, all but one) leave nobody writing
// to them or reading through them (a fault here shows under the address sanitizer).
TEST_F(BrainTest, BotsKeepUpdatingWhileBrainsAnywhereInTheUpdateOrderAreDestroyed) {
    struct Case {
        const char* name;
        std::vector<size_t> gone;  // places in the build order, destroyed between two frames
    };
    const Case cases[] = {{"last", {5}}, {"first", {0}}, {"middle", {2}}, {"all but one", {0, 1, 2, 4, 5}}};
    AddPlayer({-30, 0, 0});  // the camera follows the player, never a bot that goes
    for (const Case& c : cases) {
        std::vector<Cat*> bots;
        for (int i = 0; i < 6; ++i) bots.push_back(&AddBot({i * 3.0f, 0, 0}));
        for (int frame = 0; frame < 3; ++frame) Step();
        auto destroy = [&](Cat* bot) {
            std::erase(Gm().cats, bot);
            Scene().Destroy(bot->Object());
        };
        for (size_t i : c.gone) destroy(bots[i]);
        for (int frame = 0; frame < 3; ++frame) Step();
        for (size_t i = 0; i < bots.size(); ++i) {
            if (std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end()) continue;
            EXPECT_NE(bots[i]->brain->direction, (Vec2{})) << c.name << " bot " << i;
        }
        for (size_t i = 0; i < bots.size(); ++i)
            if (std::find(c.gone.begin(), c.gone.end(), i) == c.gone.end()) destroy(bots[i]);
        Step();
    }
    // A brain built after the others had their updates takes its turn and tells the one before.
    Cat& late = AddBot({40, 0, 0});
    Step();
    EXPECT_NE(late.brain->direction, (Vec2{}));
}

// In a big crowd each brain and each rival scan fetches ahead what the next one in the order read the
// time before. Those notes are only fetched, never read: a crowd plays exactly the same whatever an
// earlier crowd left noted (a scene since freed), with bots leaving and joining anywhere in the order.
TEST_F(BrainTest, ACrowdPlaysTheSameWhateverWasNotedBeforeItAndWithBotsLeavingAnywhere) {
    struct Seen {
        std::vector<Vec3> positions;
        std::vector<Vec2> directions;
        std::vector<int> rivalPlaces;  // the nearest rival's place in the fighter list, -1 for none
    };
    auto play = [&]() {
        AddPlayer({-45, -45, 0});
        std::vector<Cat*> bots;
        constexpr int kBots = 300;  // enough brains for the update order to be noted
        for (int i = 0; i < kBots; ++i) bots.push_back(&AddBot({-40.0f + (i % 20) * 4.0f, -40.0f + (i / 20) * 5.5f, 0}));
        StepSeconds(2.2f);  // every bot's scans have started
        // The first, the last, one in the middle and a run of twenty leave between two frames, as the
        // pools put fighters away.
        std::vector<size_t> gone = {0, kBots - 1, kBots / 2};
        for (size_t i = 100; i < 120; ++i) gone.push_back(i);
        for (size_t i : gone) bots[i]->Object().SetActive(false);
        Step(12);
        for (int i = 0; i < 5; ++i) AddBot({-42.0f + i * 7, 44, 0});
        Step(12);
        Seen seen;
        const std::vector<Cat*>& list = Gm().cats;
        for (const Cat* cat : list) {
            if (!cat->Object().ActiveInHierarchy()) continue;
            seen.positions.push_back(cat->Position());
            seen.directions.push_back(cat->brain ? cat->brain->direction : Vec2{});
            const auto at = std::find(list.begin(), list.end(), cat->nearestCat);
            seen.rivalPlaces.push_back(at == list.end() ? -1 : static_cast<int>(at - list.begin()));
        }
        return seen;
    };
    const Seen first = play();
    TearDown();
    SetUp();  // a new scene; the notes of the first crowd now point into freed memory
    const Seen second = play();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    int moving = 0, targeting = 0;
    for (size_t i = 0; i < first.positions.size(); ++i) {
        EXPECT_EQ(first.positions[i], second.positions[i]) << "fighter " << i;
        EXPECT_EQ(first.directions[i], second.directions[i]) << "fighter " << i;
        EXPECT_EQ(first.rivalPlaces[i], second.rivalPlaces[i]) << "fighter " << i;
        moving += second.directions[i] != Vec2{};
        targeting += second.rivalPlaces[i] >= 0;
    }
    // The crowd is alive: the bots steer and their scans found rivals.
    EXPECT_GT(moving, 250);
    EXPECT_GT(targeting, 250);
}
