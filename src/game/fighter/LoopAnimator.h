#pragma once
// A looping procedural motion of one object (the fighter's head bobbing or a fist swinging while it
// runs), switched on and off by the fighter. Switching it off puts the object back in its rest pose.
// Off screen it rests until its next view check and then adds the frame times it slept through, one by
// one, so its clock is the one a step every frame would have kept.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Renderer2D;
}

namespace game {

class LoopAnimator : public engine::Component {
public:
    enum class Motion { ScalePulse, Swing };

    Motion motion = Motion::Swing;
    float period = 0.5f;       // seconds per cycle
    float phase = 0;           // 0..1, offset of the cycle (the two fists swing in opposite phase)
    float amplitude = 0.1f;    // scale fraction (pulse) or local units along y (swing)
    // When set, the motion is skipped while this renderer is off screen (checked every few frames).
    const engine::Renderer2D* shownBy = nullptr;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    // Records the current local position and scale as the rest pose.
    void CaptureRestPose();
    engine::Vec3 RestPosition() const { return restPosition_; }

private:
    void Apply();
    void Restore();

    bool OnScreen();
    void RestUntilNextCheck();
    // Adds the frames slept through, up to and including `frame`.
    void CatchUp(int64_t frame);

    float time_ = 0;
    int64_t steppedTo_ = -1;  // while resting: the last frame it stepped
    int visibilityCheck_ = 0;
    bool onScreen_ = true;
    engine::Vec3 restPosition_{};
    engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
