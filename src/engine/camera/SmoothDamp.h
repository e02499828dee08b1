#pragma once
// Critically damped smoothing towards a moving goal: reaches it in about `smoothTime` seconds without
// overshooting. `velocity` is the caller's state, kept between frames.
#include "engine/core/Math.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace engine
