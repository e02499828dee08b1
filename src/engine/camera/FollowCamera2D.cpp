/*
 * Moves its object after the frame's updates towards the target plus a look-ahead and a fixed z
 * offset. Attach records the offset and the target's position; each Follow compares the new
 * position with the last one to choose the look-ahead, then smooths towards the goal. Velocity and
 * look-ahead carry over between steps, and SnapToTarget clears both.
 */
#include "engine/camera/FollowCamera2D.h"

#include <cmath>

#include "engine/camera/SmoothDamp.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void FollowCamera2D::OnStart() {
    started_ = true;
    if (target) Attach();
    Object().SetParent(nullptr, true);
}

void FollowCamera2D::Attach() {
    followed_ = target;
    lastTargetPosition_ = target->Position();
    offsetZ_ = Object().Position().z - lastTargetPosition_.z;
}

void FollowCamera2D::OnLateUpdate() { Follow(Time::Delta()); }

void FollowCamera2D::Follow(float dt) {
    if (!target) return;
    // Follow may be called before OnStart, so the offset is taken here if it hasn't been yet.
    if (!started_) {
        started_ = true;
        Attach();
    }
    // A new target starts from where it stands: switching is not a movement.
    if (followed_ != target) {
        followed_ = target;
        lastTargetPosition_ = target->Position();
    }
    Vec3 targetPosition = target->Position();
    float xMove = targetPosition.x - lastTargetPosition_.x;
    // Compares the distance moved in this step, not a speed. With the defaults, a 0.2 move right
    // sets the look-ahead to 3 at once; below the threshold it shrinks by 0.5 a second, taking 6 s
    // to reach 0.
    if (std::fabs(xMove) > lookAheadMoveThreshold) {
        lookAhead_ = Vec3{lookAheadFactor * (xMove > 0 ? 1.0f : -1.0f), 0, 0};
    } else {
        float step = dt * lookAheadReturnSpeed;
        lookAhead_ = Vec3{MoveTowards(lookAhead_.x, 0, step), MoveTowards(lookAhead_.y, 0, step),
                          MoveTowards(lookAhead_.z, 0, step)};
    }
    Vec3 goal = targetPosition + lookAhead_ + Vec3{0, 0, offsetZ_};
    Vec3 next;
    if (damping <= 0) {
        next = goal;
        // Clears leftover speed, so turning damping on later starts from rest.
        velocity_ = {};
    } else {
        next = SmoothDamp(Object().Position(), goal, velocity_, damping, dt);
    }
    Object().SetPosition(next);
    lastTargetPosition_ = targetPosition;
}

void FollowCamera2D::SnapToTarget() {
    if (!target) return;
    if (!started_) {
        started_ = true;
        Attach();
    }
    followed_ = target;
    // Makes the next Follow measure movement from here, so the jump itself causes no look-ahead.
    lastTargetPosition_ = target->Position();
    lookAhead_ = {};
    velocity_ = {};
    Object().SetPosition(lastTargetPosition_ + Vec3{0, 0, offsetZ_});
}

}  // namespace engine
