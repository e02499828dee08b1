#pragma once
// The fighter-side parts of the in-match HUD: the combo labels at the centre-right, the level bar and
// its "等级 N" label under the leaderboard, and the ultimate button's radial meter and glow. It adds
// them to the match controller's in-game screen and links them to the player's input.
namespace game {

class GameManager;
class PlayerController;

class MatchHud {
public:
    static void Build(GameManager& gm, PlayerController& input);
};

}  // namespace game
