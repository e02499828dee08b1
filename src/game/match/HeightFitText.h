#pragma once
// Keeps a UI text's font size in proportion to its rectangle's height, so a label whose rectangle is
// tweened (the combo count growing and shrinking) scales with it.
#include "engine/core/Component.h"

namespace game {

class HeightFitText : public engine::Component {
public:
    float fontPerHeight = 0.8f;

    void OnLateUpdate() override;
};

}  // namespace game
