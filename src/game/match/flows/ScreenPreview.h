#pragma once
// Opens screens by name after the scene's first frames, for screenshots and for looking at a screen
// by hand: "deadScene,startGameScene" shows both; a leading '-' hides one ("-LotteryRewardFirstUI").
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ScreenPreview : public engine::Component {
public:
    static constexpr int kFrame = 10;

    std::vector<std::string> names;

    // Splits "a,-b,c" into its names.
    static std::vector<std::string> Parse(const std::string& list);

    void OnUpdate() override;

private:
    int frames_ = 0;
    bool done_ = false;
};

}  // namespace game
