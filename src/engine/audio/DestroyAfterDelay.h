#pragma once
// Destroys its scene object once the given seconds of scaled time have passed (a paused game keeps it).
#include "engine/core/Component.h"

namespace engine {

class DestroyAfterDelay : public Component {
public:
    explicit DestroyAfterDelay(float seconds) : seconds_(seconds) {}
    float Remaining() const { return seconds_ - elapsed_; }
    void OnUpdate() override;

private:
    float seconds_;
    float elapsed_ = 0;
};

}  // namespace engine
