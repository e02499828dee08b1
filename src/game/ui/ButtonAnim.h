#pragma once
// Makes a button breathe: its scale grows and shrinks between minScale (its layout scale) and maxScale
// for as long as it stays enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ButtonAnim : public engine::Component {
public:
    float speed = 0.2f;  // scale change per second
    float maxScale = 1.1f;
    float minScale = 1;
    bool isActive = false;
    bool isRising = false;
    engine::Vec3 tempScale{1, 1, 1};

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
};

}  // namespace game
