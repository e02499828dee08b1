#pragma once
// A collectible piece: eaten by the first living fighter whose body touches it (score and ultimate
// meter), recycled when it has been off screen for 10 s, and stopped when flung past the arena border.
// A resting piece's body is static (the physics does no work for it); a burst makes it dynamic until
// it has slid to a stop.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class RigidBody2D;
}  // namespace engine

namespace game {

class Cat;
struct MatchTuning;

class Piece : public engine::Component {
public:
    static constexpr float kRecycleAge = 10;
    static constexpr float kPickupSize = 0.1f;

    float timer = 0;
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

private:
    const MatchTuning* tuning_ = nullptr;
    static constexpr float kRestSpeed = 0.05f;
    void Pulse();

    bool moving_ = false;
    engine::Vec2 gemSize_{};
    int visibilityCheck_ = 0;
    bool onScreen_ = false;
};

}  // namespace game
