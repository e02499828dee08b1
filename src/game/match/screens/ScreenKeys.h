#pragma once
// The keys of a screen: Enter (or the controller's A) presses the screen's primary button while the
// screen is the top-most shown one that has a primary button. The back key keeps its game-wide meaning.
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

namespace game {

class ScreenKeys : public engine::Component {
public:
    engine::ui::Button* primary = nullptr;

    // The shown screen that Enter acts on now: the one drawn last among those with a primary button.
    static ScreenKeys* Top();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool Eligible() const;
    static inline std::vector<ScreenKeys*> all_;
    static inline long long pressedFrame_ = -1;
};

}  // namespace game
