#include "game/fighter/LoopAnimator.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void LoopAnimator::OnCreate() { CaptureRestPose(); }

void LoopAnimator::CaptureRestPose() {
    restPosition_ = Object().LocalPosition();
    restScale_ = Object().LocalScale();
}

void LoopAnimator::OnUpdate() {
    time_ += engine::Time::Delta();
    Apply();
}

void LoopAnimator::OnDisable() { Restore(); }

void LoopAnimator::Apply() {
    if (period <= 0) return;
    float wave = std::sin((time_ / period + phase) * 2 * engine::kPi);
    if (motion == Motion::ScalePulse) {
        float s = 1 + amplitude * wave;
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
