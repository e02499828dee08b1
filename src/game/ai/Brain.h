#pragma once
// A bot's brain: decides where the bot goes (wander, chase, flee, head for a piece), when it punches
// and fires its ultimate, and drives the bot's rigid body. The fighter's target scans feed it the
// nearest rival and piece and switch its state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/ai/AIDifficulty.h"
#include "game/ai/AIState.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class Cat;

class Brain : public engine::Component {
public:
    static constexpr float kDecisionPeriod = 0.2f;
    static constexpr float kSightRange = 10;

    float angle = 0;
    float movementDecisionRate = 1;
    bool isOnEdge = false;
    bool isRotating = false;
    engine::Vec2 direction{}, newDirection{}, lastDirection{0, 1}, velocity{};
    AIDifficulty difficulty = AIDifficulty::Normal;
    AIState state = AIState::Idle;
    float movementDecisionTimer = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

    void MovementAI();
    void getNewPosition(bool turnBack);
    void RunToPieces(engine::Vec2 pieceDirection);
    void TargetAI(engine::Vec2 targetdirection);
    engine::Task attackTurner(float aimTime, bool isAttacking);
    // Turns the heading back inside the arena; true while the bot is outside it.
    bool checkBoundries();
    void CheckForHealthRegen();
    void CheckForSpeedBoost();
    void CheckForInvisible();

    Cat* OwnerCat() const { return ownerCat_; }
    float StateTimer() const { return stateTimer_; }

private:
    void DecisionTick();
    void Steer();
    void ApplyVelocity();
    void UpdateFistSwing();
    bool IsPunching() const;
    bool CanFireSkillOf(int skillTypeMask) const;

    float randomRun_ = 0;
    float stateTimer_ = 0;
    float horizontalMovement_ = 0, verticalMovement_ = 0;
    engine::RigidBody2D* rb2D_ = nullptr;
    engine::Vec3 cross_{};
    Cat* ownerCat_ = nullptr;
};

}  // namespace game
