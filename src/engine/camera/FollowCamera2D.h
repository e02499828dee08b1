#pragma once
// A smooth 2D follow camera rig: each frame (late, after gameplay moved its target) it moves its
// object towards the target's position plus a horizontal look-ahead, with critically damped
// smoothing over `damping` seconds (0 snaps). On start it keeps its z offset from the target and
// detaches from its parent. The camera itself is usually a child of this object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class FollowCamera2D : public Component {
public:
    SceneObject* target = nullptr;
    float damping = 1;
    float lookAheadFactor = 3;
    float lookAheadReturnSpeed = 0.5f;
    float lookAheadMoveThreshold = 0.1f;

    void OnStart() override;
    void OnLateUpdate() override;

    // One follow step of dt scaled seconds (OnLateUpdate uses the frame time).
    void Follow(float dt);
    // Jumps onto the target (plus the z offset), dropping look-ahead and velocity.
    void SnapToTarget();

    Vec3 LookAhead() const { return lookAhead_; }
    Vec3 Velocity() const { return velocity_; }
    float OffsetZ() const { return offsetZ_; }

private:
    void Attach();

    const SceneObject* followed_ = nullptr;  // the target the state below belongs to
    Vec3 lastTargetPosition_{};
    Vec3 lookAhead_{};
    Vec3 velocity_{};
    float offsetZ_ = 0;
    bool started_ = false;
};

}  // namespace engine
