#pragma once
// A collectible piece: eaten by the first living fighter whose body touches it (score and ultimate
// meter), recycled when it has been off screen for 10 s, and stopped when flung past the arena border.
// A resting piece's body is static (the physics does no work for it); a burst makes it dynamic and
// pushes it, and once a physics step has set it moving it slides until it has (almost) stopped. A piece
// lying still away from the camera leaves the frame altogether: the pool's RestingPieces keeps its age
// and wakes it when there is something to do.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class RigidBody2D;
class PhysicsWorld;
}  // namespace engine

namespace game {

class Cat;
class RestingPieces;
struct MatchTuning;

class Piece : public engine::Component {
public:
    static constexpr float kRecycleAge = 10;
    static constexpr float kPickupSize = 0.1f;
    // Frames between two looks at whether the piece is on screen.
    static constexpr int kVisibilityInterval = 12;

    // The gentle pulse of the gem while it is on screen.
    float pulseAmplitude = 0.12f, pulsePeriod = 1.2f, pulsePhase = 0;
    engine::SpriteRenderer* sprt = nullptr;
    engine::RigidBody2D* rgbd = nullptr;
    Cat* collidedNinja = nullptr;

    // The match tuning whose arena bounds stop a flung piece; set when the piece is built.
    void SetTuning(const MatchTuning& tuning) { tuning_ = &tuning; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::CircleCollider2D& other) override;

    bool isHitBorder() const;
    // Makes the body dynamic and pushes it (a knock-out burst).
    void Fling(engine::Vec2 force);
    bool IsMoving() const { return moving_; }
    // Seconds since it was last spawned after being eaten or recycled.
    float Age() const;
    // Out of the frame until its keeper wakes it.
    bool Asleep() const { return Resting(); }
    // The visibility count after `frames` more frames: it counts down and looks every interval.
    static int CountDownAfter(int count, int64_t frames);

private:
    friend class RestingPieces;
    const MatchTuning* tuning_ = nullptr;
    static constexpr float kRestSpeed = 0.05f;
    void Pulse();
    void WakeFromRest();
    // A physics step has run since the fling: the push is in the body's speed.
    bool FlingApplied() const;
    // Back from rest: the age and visibility count as they stand after the frame numbered `accountedFrame`.
    void Resume(float age, int64_t framesAway, int64_t accountedFrame);

    float age_ = 0;
    RestingPieces* keeper_ = nullptr;
    // While resting: its place in the keeper (age clock, cell) and the keeper's frame count when it lay down.
    size_t clock_ = 0, clockSlot_ = 0, cellSlot_ = 0;
    int64_t cellX_ = 0, cellY_ = 0, restTick_ = 0;
    // The frame whose time and visibility count are already in age_ and visibilityCheck_.
    int64_t accountedFrame_ = -1;
    bool moving_ = false;
    const engine::PhysicsWorld* physics_ = nullptr;
    // The physics world's step count when the piece was flung.
    uint64_t flungAtStep_ = 0;
    engine::Vec2 gemSize_{};
    int visibilityCheck_ = 0;
    bool onScreen_ = false;
};

}  // namespace game
