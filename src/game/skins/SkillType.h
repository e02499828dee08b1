#pragma once
// The ultimate skill a skin carries, and the social platform enumeration declared beside it.

namespace game {

enum class SkillType : int {
    SPEED = 0,
    HEALTH = 1,
    SPIN = 2,
    RAGE = 3,
    DASH = 4,
    DOUBLE_PUNCH = 5,
    ARMOR = 6,
    MEGA_PUNCH = 7,
    INVISIBLE = 8,
    GROUND_ATTACK = 9,
};

enum class SkinPlatform : int { Facebook = 1, Twitter = 2 };

}  // namespace game
