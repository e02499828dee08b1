#pragma once
// The slots of the default skin that take the chosen palette colour: bandana, tail and both fists.
#include <array>

namespace game {

inline constexpr std::array<const char*, 7> kDefaultSkinTintedSlots{
    "default_bandana_side", "default_bandana_top", "default_tail", "hand_top2", "hand_front2", "hand_top", "hand"};

}  // namespace game
