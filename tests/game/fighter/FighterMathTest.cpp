/*
 * Checks the fighter formulas as plain functions of their arguments, with no scene or fixture. Hit
 * damage runs as a table of cases against a health slot of 20; the other formulas are sampled at
 * their ends, at their steps and just beyond them. The numbers tie in with the scene tests, which
 * expect the same score gains, health slot and level table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fighter/FighterMath.h"
#include "game/tuning/Level.h"

using game::FighterMath;
using game::Level;

struct HitCase {
    float health;
    int damage;
    float expected;
};

class HealthAfterHitTest : public ::testing::TestWithParam<HitCase> {};

// The health above the last full slot goes first, then one slot per point of damage: 55 drops to
// 40, then to 20. Health already on a slot edge, such as 40, loses only the whole slot.
TEST_P(HealthAfterHitTest, RemovesThePartialSlotThenWholeSlots) {
    const HitCase& c = GetParam();
    EXPECT_FLOAT_EQ(FighterMath::HealthAfterHit(c.health, 20, c.damage, 1), c.expected);
}

// The last case shows that the result is not held at zero: 5 loses its partial slot, then 20 more,
// giving -20.
INSTANTIATE_TEST_SUITE_P(Slot20, HealthAfterHitTest,
                         ::testing::Values(HitCase{55, 1, 20}, HitCase{40, 1, 20}, HitCase{20, 1, 0},
                                           HitCase{60, 1, 40}, HitCase{55, 2, 0}, HitCase{80, 2, 40},
                                           HitCase{5, 1, -20}));

TEST(FighterMathTest, HealthSlotIsMinHealthOverStartSlots) {
    EXPECT_FLOAT_EQ(FighterMath::HealthSlot(60, 3), 20);
    EXPECT_FLOAT_EQ(FighterMath::HealthSlot(90, 3), 30);
}

TEST(FighterMathTest, PiecesPerScoreAndTheirAngleStep) {
    // Up to 3000 the counts fit 1 + score / 500 in whole numbers, so 2999 gives 6 and 3000 gives
    // 7. One point more goes straight to 8, the ceiling.
    const std::vector<std::pair<int, int>> pieces = {{0, 1}, {499, 1}, {500, 2}, {2999, 6}, {3000, 7}, {3001, 8}, {90000, 8}};
    for (auto [score, count] : pieces) EXPECT_EQ(FighterMath::PiecesForScore(score), count) << score;
    // These fit 100 / (n + 1) with the fraction dropped: 100 / 3 gives 33 for two pieces.
    const int degrees[] = {50, 33, 25, 20, 16, 14, 12, 11};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(FighterMath::BaseDegree(n), degrees[n - 1]) << n;
}

TEST(FighterMathTest, ScoreGainsMatchTheCallerTable) {
    EXPECT_EQ(FighterMath::ScoreGain(0.1f, 1), 43);     // a piece
    EXPECT_EQ(FighterMath::ScoreGain(1.0f, 1), 437);    // a punch on a size-1 fighter
    // Twice 437 would be 874, so the fraction is dropped only after the factors are multiplied.
    EXPECT_EQ(FighterMath::ScoreGain(1.0f, 2), 875);    // a knock-out of a size-1 fighter
    EXPECT_EQ(FighterMath::ScoreGain(2.0f, 1), 875);
}

TEST(FighterMathTest, SpeedDivisorGrowsWithBodySize) {
    // bodySize = max - min: the divisor is minBodySize.
    EXPECT_FLOAT_EQ(FighterMath::MovementSpeed(1, 5, 2.5f, 1, 3.5f), 5.0f);
    // bodySize = max: 1.2 x minBodySize when minBodySize is 1.
    EXPECT_FLOAT_EQ(FighterMath::MovementSpeed(1, 5, 3.5f, 1, 3.5f), 5.0f / 1.2f);
    // The first argument scales the speed directly: 2 doubles the 5.0 above.
    EXPECT_FLOAT_EQ(FighterMath::MovementSpeed(2, 5, 2.5f, 1, 3.5f), 10.0f);
}

TEST(FighterMathTest, PushDivisorNeverReachesZeroOrGoesNegative) {
    // The values fit 1 + (first - second) / 4: sizes 3 and 1 give 1.5, and 1 and 4 give 0.25, the
    // floor.
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(1, 1), 1);
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(3, 1), 1.5f);     // a bigger victim is pushed less
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(1, 3), 0.5f);     // a smaller one more
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(1, 5), FighterMath::kMinPushDivisor);   // would be 0
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(1, 9), FighterMath::kMinPushDivisor);   // would be negative
    EXPECT_FLOAT_EQ(FighterMath::PushDivisor(1, 4), FighterMath::kMinPushDivisor);   // exactly the floor
}

TEST(FighterMathTest, PushPointsAwayFromTheAttackerWhateverTheSizes) {
    // Without the floor, size 5 would divide by zero and size 20 would turn the push towards the
    // attacker. With it the push is at most 3 / 0.25 = 12.
    for (float enemy : {0.5f, 1.0f, 4.0f, 5.0f, 20.0f}) {
        engine::Vec3 offset = FighterMath::PushOffset({2, 0, 0}, {0, 0, 0}, 1, 3, 1, enemy);
        EXPECT_GT(offset.x, 0) << enemy;
        EXPECT_FLOAT_EQ(offset.y, 0);
        EXPECT_LE(offset.x, 3 / FighterMath::kMinPushDivisor + 1e-4f) << enemy;
    }
}

TEST(FighterMathTest, BodySizeFollowsScoreInsideALevel) {
    const std::vector<Level> levels = {{"1", 100, 1.5f}, {"2", 200, 2.0f}};
    EXPECT_FLOAT_EQ(FighterMath::BodySize(1, 0, 0, levels, 1, 3.5f), 1.0f);
    EXPECT_FLOAT_EQ(FighterMath::BodySize(1, 50, 0, levels, 1, 3.5f), 1.25f);
    // Level 2 grows from 1.5 to 2.0; 200 points less the 100 before it is half of its 200, so
    // 1.75.
    EXPECT_FLOAT_EQ(FighterMath::BodySize(2, 200, 100, levels, 1, 3.5f), 1.75f);
    EXPECT_FLOAT_EQ(FighterMath::BodySize(3, 12, 100, levels, 1, 3.5f), 3.5f);  // past the table
}

TEST(FighterMathTest, BoundsTestCountsABoundAsInside) {
    EXPECT_FALSE(FighterMath::OutsideBounds({50, 0}, -50, 50, -50, 50));
    EXPECT_TRUE(FighterMath::OutsideBounds({50.01f, 0}, -50, 50, -50, 50));
    EXPECT_TRUE(FighterMath::OutsideBounds({0, -50.5f}, -50, 50, -50, 50));
}

TEST(FighterMathTest, HeadingAnglesOfThePlayerAndTheBrain) {
    EXPECT_FLOAT_EQ(FighterMath::SignedAngleFromRight({1, 0}) + 270, 270);   // stick right
    // Angles run from 0 to 360 rather than below zero, so down is 270, not -90, and the sum is
    // 540, one full turn above 180.
    EXPECT_FLOAT_EQ(FighterMath::SignedAngleFromRight({0, -1}) + 270, 540);  // stick down: 180
    EXPECT_FLOAT_EQ(FighterMath::SignedAngleFromUp({0, 1}), 0);
    EXPECT_FLOAT_EQ(FighterMath::SignedAngleFromUp({1, 0}), 270);  // facing right is -90 degrees
    EXPECT_FLOAT_EQ(FighterMath::SignedAngleFromUp({-1, 0}), 90);
}
