#pragma once
// Starts an ENDLESS match on the first frame (the command line's --endless) and, until the match flow
// handles deaths, brings the player's fighter back 2 s after each knock-out. With autoplay it hands
// the player's controls to the autopilot.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace game {

class EndlessMatch : public engine::Component {
public:
    static constexpr float kRespawnDelay = 2;

    bool autoplay = false;
    // Holds the on-screen stick at this tilt every frame (probes and screenshots).
    bool holdStick = false;
    engine::Vec2 heldStick{};
    std::string playerName = "Mitzkin";

    void OnStart() override;
    void OnUpdate() override;

private:
    void StartMatch();
    engine::Task WatchPlayer();
};

}  // namespace game
