#pragma once
// How a bot plays; only Hunter changes behaviour (it never turns towards nearby pieces).

namespace game {

enum class AIDifficulty : int { Dumb = 0, Easy = 1, Normal = 2, Hard = 3, Hunter = 4 };

}  // namespace game
