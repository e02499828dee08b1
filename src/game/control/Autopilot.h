#pragma once
// A bot-like pilot for the player's fighter (balancing, soak and benchmark runs): it drives the fighter
// only through the on-screen controls a person uses, dragging a finger on the joystick zone and tapping
// the attack and ultimate buttons (pointer events in design pixels, routed by the UI like real touches).
// It eats pieces, chases rivals it can beat, punches when in reach, flees when hurt, and fires its
// ultimate in a fight.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class Cat;

class Autopilot : public engine::Component {
public:
    static constexpr int kStickFinger = 7;
    static constexpr int kButtonFinger = 8;

    float decisionPeriod = 0.15f;
    float punchPeriod = 0.28f;
    float stickRadius = 150;  // design pixels of knob travel for a full tilt
    engine::SceneObject* joystickZone = nullptr;
    engine::SceneObject* attackButton = nullptr;
    engine::SceneObject* ultimateButton = nullptr;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    engine::Vec2 Heading() const { return heading_; }
    // The heading it chooses for the fighter now (public for tests).
    engine::Vec2 Decide(const Cat& me);

private:
    void Steer(engine::Vec2 heading);
    void Tap(engine::SceneObject* button);
    engine::Vec2 ScreenCentre(const engine::SceneObject& object) const;
    engine::Vec2 AwayFromWalls(const Cat& me, engine::Vec2 heading) const;

    Cat* cat_ = nullptr;
    engine::Vec2 heading_{};
    engine::Vec2 stickBase_{};
    bool stickDown_ = false;
    float decisionTimer_ = 0;
    float punchTimer_ = 0;
    bool wantPunch_ = false;
    bool wantUltimate_ = false;
    engine::Vec2 wander_{0, 1};
};

}  // namespace game
