#pragma once
// What the player's input component announces on the scene's event bus.
namespace game {

// The player's combo beat its best of the match (PlayerController::maxComboCount).
struct BestComboBeaten {
    int combo = 0;
};

}  // namespace game
