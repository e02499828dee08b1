#pragma once
// Gentle idle motion for demo pieces: a bob up and down and a slow pulse of the scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class DemoBob : public engine::Component {
public:
    float period = 1.2f;      // seconds
    float phase = 0;          // 0..1 of a period
    float height = 0.08f;     // world units
    float pulse = 0.08f;      // fraction of the scale

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vec3 base_{};
    float scale_ = 1;
    float time_ = 0;
};

}  // namespace game
