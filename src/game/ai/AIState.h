#pragma once
// What a bot brain is doing: wandering, heading for pieces, or hunting a rival.

namespace game {

enum class AIState : int { Idle = 0, Farming = 1, Targetting = 2 };

}  // namespace game
