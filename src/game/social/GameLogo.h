#pragma once
// The game's logo icon, drawn from shapes: a round orange badge with the cat's face (ears, eyes looking
// ahead, the bandana knot) and a ribbon carrying the name. Stamped on shared screenshots.
#include "engine/image/Image.h"

namespace game {

class GameLogo {
public:
    static constexpr int kDesignSize = 260;  // design pixels, square
    // The logo as a straight-alpha picture of size x size pixels (transparent around the badge).
    static engine::Image Draw(int size = kDesignSize);
};

}  // namespace game
