#pragma once
// A bot's brain: decides where the bot goes (wander, chase, flee, head for a piece), when it punches
// and fires its ultimate, and steers the bot. It hears the fighter's target scans and sets its own
// state from their results (the nearest rival and piece).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/ai/AIDifficulty.h"
#include "game/ai/AIState.h"
#include "game/ai/LastResult.h"
#include "game/fighter/TargetScanListener.h"

namespace game {

class Cat;

// What the frame's update reads and writes every frame sits first, right after the component's own fields.
class Brain : public engine::Component, public TargetScanListener {
    Cat* ownerCat_ = nullptr;
    float stateTimer_ = 0;

public:
    static constexpr float kDecisionPeriod = 0.2f;
    static constexpr float kSightRange = 10;
    static constexpr float kPieceTurnRange = 8;

    bool isOnEdge = false;
    bool isRotating = false;
    engine::Vec2 direction{}, newDirection{}, lastDirection{0, 1}, velocity{};
    float angle = 0;

private:
    // A heading held frame after frame asks the same angles again; they are worked out once per change.
    struct Turn {
        engine::Vec2 from, to;
    };
    LastResult<engine::Vec2, float> headingAngle_;
    LastResult<Turn, bool> sharpTurn_;

public:
    float movementDecisionRate = 1;
    AIDifficulty difficulty = AIDifficulty::Normal;
    AIState state = AIState::Idle;
    float movementDecisionTimer = 0;

private:
    NextScan nextScan_;

public:

    ~Brain() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

    // A rival in sight makes the bot target it; no rival, or one out of sight, lets an idle bot wander.
    void RivalScanned(bool playerInSight) override;
    // A piece close by turns a bot that is no hunter towards it.
    void PieceScanned() override;
    NextScan* NextScanNote() override { return &nextScan_; }
    void NoteScanReads(NextScan& note) const override;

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
    // The update's place in the frame's order of brain updates; the lines it read are noted there for
    // the brain updated before it.
    static size_t TakeUpdatePlace();
    void NoteUpdateReads(size_t place) const;
    void DecisionTick();
    void Steer();
    bool IsSharpTurn();
    void ApplyVelocity();
    void UpdateFistSwing();
    bool IsPunching() const;
    bool CanFireSkillOf(int skillTypeMask) const;

    float randomRun_ = 0;
    float horizontalMovement_ = 0, verticalMovement_ = 0;
    engine::Vec3 cross_{};
};

}  // namespace game
