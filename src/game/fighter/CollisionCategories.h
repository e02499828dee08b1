#pragma once
// The collision categories of the arena. A fighter's body circle is a trigger that fists, shock waves
// and pieces touch, so fighters pass through each other; fists also meet fists. The only solid shape of
// a fighter is its wall feeler, a circle on the root that meets the arena walls and nothing else.
#include <cstdint>

namespace game {

struct CollisionCategories {
    static constexpr uint16_t kBody = 1, kFist = 2, kPiece = 4, kWall = 8, kWallFeeler = 16;
};

}  // namespace game
