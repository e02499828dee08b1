#pragma once
// Points the follow camera at the player while the player's fighter is shown, otherwise at a random
// bot, changed every cameraChangeTargetCooldown seconds and at once when it is knocked out.

namespace game {

class GameManager;

class SpectatorCamera {
public:
    static void Step(GameManager& gm);
};

}  // namespace game
