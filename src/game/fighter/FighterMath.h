#pragma once
// The fighter's arithmetic rules (health slots, hit damage, score gains, burst size, speed, push and
// body size), kept free of scene objects so they can be checked on their own.
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct Level;

class FighterMath {
public:
    // The push divisor never drops below this value: a much bigger attacker pushes at most
    // 1 / kMinPushDivisor times the base push, and never pulls its victim towards itself.
    static constexpr float kMinPushDivisor = 0.25f;

    static float HealthSlot(float catMinHealth, int catStartHealthSlot);
    // Health left after a hit: the partly filled slot goes first, then whole slots.
    static float HealthAfterHit(float health, float slot, int damageConstant, int catTakeDamageSlot);
    // Points of one gain (single-precision, truncated), before any combo bonus.
    static int ScoreGain(float enemySize, float enemyBodyFactor);
    // Pieces a knocked-out fighter bursts into, and the angle step between them (degrees).
    static int PiecesForScore(int score);
    static int BaseDegree(int numberOfPieces);
    static float MovementSpeed(float speedFactor, float catMovementSpeed, float bodySize, float minBodySize,
                               float maxBodySize);
    static float PushDivisor(float bodySize, float enemySize);
    static engine::Vec3 PushOffset(engine::Vec3 ownPosition, engine::Vec3 enemyPosition, float pushFactor,
                                   float basePush, float bodySize, float enemySize);
    // Body size from score within the current level (levels past the table give maxBodySize).
    static float BodySize(int currentLevel, int score, int thisLevelScore, const std::vector<Level>& levels,
                          float minBodySize, float maxBodySize);
    // Whether a position lies strictly outside the arena rectangle.
    static bool OutsideBounds(engine::Vec2 p, float minX, float maxX, float minY, float maxY);
    // Degrees in 0..360 from +x to the direction, counter-clockwise (the unsigned angle, mirrored for
    // negative cross products).
    static float SignedAngleFromRight(engine::Vec2 direction);
    static float SignedAngleFromUp(engine::Vec2 direction);
};

}  // namespace game
