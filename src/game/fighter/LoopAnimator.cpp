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
    time_ += engine::Time::Delta();
    if (OnScreen()) Apply();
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
