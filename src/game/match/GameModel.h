#pragma once
// The match mode.

namespace game {

enum class GameModel : int { TIME = 0, ENDLESS = 1, LEVEL = 2, SURVIVE = 3 };

}  // namespace game
