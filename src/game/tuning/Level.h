#pragma once
// One row of the fighter level table: the score a level takes and the body size reached at its end.
#include <string>

namespace game {

struct Level {
    std::string levelName;
    int limitScore = 0;
    float maxBodySize = 0;
};

}  // namespace game
