#pragma once
// The colours of one skin, kept by the match controller for look-ups by skin name.
#include <string>

#include "engine/core/Math.h"

namespace game {

struct SkinRefList {
    std::string skinName;
    engine::Color skinColor;
    engine::Color punchColor;

    const std::string& SkinName() const { return skinName; }
};

}  // namespace game
