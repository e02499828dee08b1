#pragma once
// The fist that punches next.

namespace game {

enum class HandSide : int { LEFT = 0, RIGHT = 1 };

}  // namespace game
