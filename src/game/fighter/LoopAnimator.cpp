/*
 * Moves one object along a sine wave around a recorded rest pose, by scale or by height. OnUpdate
 * first catches up on slept frames, then adds the current one, and either applies the wave or
 * rests until the next view check. The wave is computed from the rest pose, not the current one,
 * so errors do not build up.
 */
#include "game/fighter/LoopAnimator.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "game/fighter/BoundsReach.h"

namespace game {

void LoopAnimator::OnCreate() {
    CaptureRestPose();
    visibilityCheck_ = static_cast<int>(phase * 12);  // spread the checks of many animators
}

void LoopAnimator::CaptureRestPose() {
    restPosition_ = Object().LocalPosition();
    restScale_ = Object().LocalScale();
}

void LoopAnimator::OnUpdate() {
    CatchUp(engine::Time::Frame() - 1);
    time_ += engine::Time::Delta();
    if (OnScreen())
        Apply();
    else if (shownBy)
        RestUntilNextCheck();
}

// Frames before the next check only count down to it: nothing moves.
void LoopAnimator::RestUntilNextCheck() {
    // With a count of 12 at frame 100 it rests until frame 112; CatchUp(111) then takes off 11 and
    // OnScreen the last one, which triggers the check. A count below 2 means the next update
    // checks anyway.
    if (visibilityCheck_ < 2) return;
    steppedTo_ = engine::Time::Frame();
    RestUntilFrame(steppedTo_ + visibilityCheck_);
}

void LoopAnimator::CatchUp(int64_t frame) {
    if (steppedTo_ < 0) return;
    for (int64_t f = steppedTo_ + 1; f <= frame; ++f) {
        time_ += engine::Time::DeltaOfFrame(f);
        --visibilityCheck_;
    }
    steppedTo_ = -1;
}

bool LoopAnimator::OnScreen() {
    if (!shownBy) return true;
    if (--visibilityCheck_ <= 0) {
        visibilityCheck_ = 12;
        engine::Camera* camera = engine::Camera::Main();
        onScreen_ = camera && BoundsReach::Meets(*shownBy, camera->ViewRect().Expanded(1));
    }
    return onScreen_;
}

// Switched off while resting: this frame counts if its update would have run before the switch.
void LoopAnimator::OnDisable() {
    if (steppedTo_ >= 0) {
        CatchUp(UpdatePassed() ? engine::Time::Frame() : engine::Time::Frame() - 1);
        SetResting(false);
    }
    Restore();
}

void LoopAnimator::Apply() {
    if (period <= 0) return;
    float wave = std::sin((time_ / period + phase) * 2 * engine::kPi);
    if (motion == Motion::ScalePulse) {
        float s = 1 + amplitude * wave;
        // Width and height change in opposite directions: s = 1.1 gives 1.1 times the width and
        // 0.9 times the height.
        Object().SetLocalScale({restScale_.x * s, restScale_.y * (2 - s), restScale_.z});
    } else {
        Object().SetLocalPosition(restPosition_ + engine::Vec3{0, amplitude * wave, 0});
    }
}

void LoopAnimator::Restore() {
    if (motion == Motion::ScalePulse)
        Object().SetLocalScale(restScale_);
    else
        Object().SetLocalPosition(restPosition_);
}

}  // namespace game
