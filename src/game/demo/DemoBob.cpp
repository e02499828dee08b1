/*
 * One sine drives both height and scale around the pose captured at start, so with positive
 * amounts a piece is largest at its highest point.
 */
#include "game/demo/DemoBob.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

void DemoBob::OnStart() {
    base_ = Object().LocalPosition();
    scale_ = Object().LocalScale().x;
    // A phase of 0.25 with a 1.2 s period starts 0.3 s in, at the top of the sine.
    time_ = phase * period;
}

void DemoBob::OnUpdate() {
    time_ += Time::Delta();
    float s = std::sin(2 * kPi * time_ / period);
    Object().SetLocalPosition(base_ + Vec3{0, s * height, 0});
    Object().SetLocalScale(scale_ * (1 + pulse * s));
}

}  // namespace game
