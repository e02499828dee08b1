/*
 * Works out health, score, speed, push, body size and angles purely from the arguments, with no
 * state kept between calls. Hits and levels count in slots and table rows, so several results move
 * in steps. PushOffset scales its direction through PushDivisor, and both signed angles extend
 * UnsignedAngle to a full turn.
 */
#include "game/fighter/FighterMath.h"

#include <cmath>

#include "game/tuning/MatchTuning.h"

namespace game {
using engine::Vec2;
using engine::Vec3;

namespace {
float UnsignedAngle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    // A zero vector has no direction; it yields 0 instead of a division by zero.
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float cosine = std::clamp(Vec2::Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRad2Deg;
}
}  // namespace

float FighterMath::HealthSlot(float catMinHealth, int catStartHealthSlot) {
    return catStartHealthSlot > 0 ? catMinHealth / static_cast<float>(catStartHealthSlot) : catMinHealth;
}

// The part-filled slot is lost on top of the full ones: health 70 with slot 20 and one slot of
// damage gives 70 - (20 + 10) = 40. The result can be negative.
float FighterMath::HealthAfterHit(float health, float slot, int damageConstant, int catTakeDamageSlot) {
    float partial = slot > 0 ? std::fmod(health, slot) : 0;
    return health - (static_cast<float>(damageConstant * catTakeDamageSlot) * slot + partial);
}

int FighterMath::ScoreGain(float enemySize, float enemyBodyFactor) {
    float gained = enemySize * 2.5f * enemyBodyFactor;
    float points = gained * 175.0f;
    // The fraction is cut off: size 1 and factor 1 give 437.5, so 437.
    return static_cast<int>(points);
}

// 499 gives 1 piece, 500 gives 2, 3000 gives 7 and 3001 gives 8.
int FighterMath::PiecesForScore(int score) { return score > 3000 ? 8 : score / 500 + 1; }

int FighterMath::BaseDegree(int numberOfPieces) { return 100 / (numberOfPieces + 1); }

float FighterMath::MovementSpeed(float speedFactor, float catMovementSpeed, float bodySize, float minBodySize,
                                 float maxBodySize) {
    // With sizes from 1 to 2 the divisor runs from 1 to 1.2, so growth slows a fighter gently.
    float divisor = (bodySize - (maxBodySize - minBodySize)) / 5.0f + minBodySize;
    return speedFactor * catMovementSpeed / divisor;
}

float FighterMath::PushDivisor(float bodySize, float enemySize) {
    float divisor = (bodySize - enemySize) * 0.25f + 1.0f;
    // The floor keeps a much larger enemy from driving the divisor to zero or below.
    return divisor < kMinPushDivisor ? kMinPushDivisor : divisor;
}

Vec3 FighterMath::PushOffset(Vec3 ownPosition, Vec3 enemyPosition, float pushFactor, float basePush, float bodySize,
                             float enemySize) {
    return (ownPosition - enemyPosition).Normalized() * pushFactor * (basePush / PushDivisor(bodySize, enemySize));
}

float FighterMath::BodySize(int currentLevel, int score, int thisLevelScore, const std::vector<Level>& levels,
                            float minBodySize, float maxBodySize) {
    int n = static_cast<int>(levels.size());
    if (n == 0 || currentLevel > n) return maxBodySize;
    float s = static_cast<float>(score);
    if (currentLevel <= 1) {
        const Level& first = levels[0];
        if (first.limitScore == 0) return first.maxBodySize;
        return minBodySize + (first.maxBodySize - minBodySize) / static_cast<float>(first.limitScore) * s;
    }
    const Level& previous = levels[currentLevel - 2];
    const Level& current = levels[currentLevel - 1];
    if (current.limitScore == 0) return current.maxBodySize;
    // From 2 to 3 over 200 points, 150 points into the level give 2.75.
    return previous.maxBodySize + (current.maxBodySize - previous.maxBodySize) /
                                      static_cast<float>(current.limitScore) * (s - static_cast<float>(thisLevelScore));
}

bool FighterMath::OutsideBounds(Vec2 p, float minX, float maxX, float minY, float maxY) {
    return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY;
}

float FighterMath::SignedAngleFromRight(Vec2 direction) {
    float angle = UnsignedAngle({1, 0}, direction);
    // acos covers 0 to 180 degrees; a downward direction such as (0, -1) becomes 270.
    if (direction.y < 0) angle = 360.0f - angle;  // z of (1,0,0) x direction
    return angle;
}

float FighterMath::SignedAngleFromUp(Vec2 direction) {
    float angle = UnsignedAngle({0, 1}, direction);
    if (-direction.x < 0) angle = 360.0f - angle;  // z of (0,1,0) x direction
    return angle;
}

}  // namespace game
