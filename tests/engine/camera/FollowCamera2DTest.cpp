/*
 * Moves a target, ticks the scene and checks where FollowCamera2D puts its object, then tests
 * SmoothDamp on its own. The first tick runs the camera's start step, so most tests tick once
 * before they move the target, and only later moves count as movement. Setting damping to 0 takes
 * the smoothing out, which lets look-ahead be checked with exact numbers.
 */
#include <gtest/gtest.h>

#include "engine/camera/FollowCamera2D.h"
#include "engine/camera/SmoothDamp.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

class FollowCamera2DTest : public ::testing::Test {
protected:
    FollowCamera2DTest()
        : target(scene.CreateObject("target")),
          holder(scene.CreateObject("holder")),
          rig(scene.CreateObject("rig", &holder)),
          cam(rig.AddComponent<FollowCamera2D>()) {
        rig.SetLocalPosition({0, 0, -10});
        cam.target = &target;
    }
    // Members are initialised in this order: the holder has to exist before the rig that becomes
    // its child, and the rig before its camera component.
    Scene scene;
    SceneObject& target;
    SceneObject& holder;
    SceneObject& rig;
    FollowCamera2D& cam;
};

}  // namespace

TEST_F(FollowCamera2DTest, OnStartKeepsTheZOffsetAndLeavesItsParent) {
    holder.SetLocalPosition({3, 0, 0});
    target.SetLocalPosition({0, 0, 2});
    scene.Tick(kDt);
    EXPECT_EQ(rig.Parent(), &scene.Root());
    // The offset is the rig's z minus the target's, -10 - 2 = -12. Added to the target's 2 it
    // gives -10 again, so the camera does not jump on start.
    EXPECT_FLOAT_EQ(cam.OffsetZ(), -12);
    EXPECT_FLOAT_EQ(rig.Position().z, -10);
}

TEST_F(FollowCamera2DTest, ZeroDampingSnapsOntoTheTarget) {
    cam.damping = 0;
    scene.Tick(kDt);
    target.SetLocalPosition({0, 7, 0});
    scene.Tick(kDt);
    EXPECT_EQ(rig.Position(), (Vec3{0, 7, -10}));
}

TEST_F(FollowCamera2DTest, CriticallyDampedApproachNeverOvershoots) {
    scene.Tick(kDt);
    target.SetLocalPosition({0, 10, 0});
    float last = 0;
    float atDamping = 0;
    for (int i = 1; i <= 600; ++i) {
        scene.Tick(kDt);
        float y = rig.Position().y;
        // The small tolerance allows for float rounding; apart from that, the camera must never
        // move back.
        EXPECT_GE(y, last - 1e-5f);
        EXPECT_LE(y, 10.0f);
        last = y;
        // Sixty ticks are one second, the smoothing time behind the expected 10 * 0.594 = 5.94.
        if (i == 60) atDamping = y;
    }
    // A critically damped spring covers 1 - 3e^-2 (about 59 %) of the way in one smoothing time.
    EXPECT_NEAR(atDamping, 5.94f, 0.3f);
    EXPECT_NEAR(last, 10, 1e-3f);
}

TEST_F(FollowCamera2DTest, LookAheadNeedsMovementAboveTheThreshold) {
    cam.damping = 0;
    scene.Tick(kDt);
    // A step of 0.05 stays below the threshold. The next one, 0.25 - 0.05 = 0.2, exceeds it and
    // gives a look-ahead of 3, so the camera stands at 0.25 + 3 = 3.25. Moving back flips the
    // sign.
    target.SetLocalPosition({0.05f, 0, 0});
    scene.Tick(kDt);
    EXPECT_FLOAT_EQ(cam.LookAhead().x, 0);
    target.SetLocalPosition({0.25f, 0, 0});
    scene.Tick(kDt);
    EXPECT_FLOAT_EQ(cam.LookAhead().x, 3);
    EXPECT_FLOAT_EQ(rig.Position().x, 3.25f);
    target.SetLocalPosition({0.0f, 0, 0});
    scene.Tick(kDt);
    EXPECT_FLOAT_EQ(cam.LookAhead().x, -3);
}

TEST_F(FollowCamera2DTest, LookAheadReturnsToZeroAtTheReturnSpeed) {
    cam.damping = 0;
    scene.Tick(kDt);
    target.SetLocalPosition({1, 0, 0});
    scene.Tick(kDt);
    ASSERT_FLOAT_EQ(cam.LookAhead().x, 3);
    // The target stands still, so one second takes the look-ahead from 3 to 2.5. At that speed
    // zero is five seconds away; the ten seconds that follow show that it stops there and does not
    // turn negative.
    for (int i = 0; i < 60; ++i) cam.Follow(kDt);
    EXPECT_NEAR(cam.LookAhead().x, 2.5f, 1e-4f);
    for (int i = 0; i < 600; ++i) cam.Follow(kDt);
    EXPECT_FLOAT_EQ(cam.LookAhead().x, 0);
}

TEST_F(FollowCamera2DTest, SwitchingTargetsIsNotAMovement) {
    cam.damping = 0;
    scene.Tick(kDt);
    SceneObject& other = scene.CreateObject("other");
    other.SetLocalPosition({50, 0, 0});
    // Measured against the old target's position, this would be a step of 50 and would trigger the
    // look-ahead.
    cam.target = &other;
    scene.Tick(kDt);
    EXPECT_FLOAT_EQ(cam.LookAhead().x, 0);
    EXPECT_FLOAT_EQ(rig.Position().x, 50);
}

TEST_F(FollowCamera2DTest, NoTargetLeavesTheCameraWhereItIs) {
    // Cleared before the first tick, so the start step meets a null target too.
    cam.target = nullptr;
    rig.SetLocalPosition({4, 4, -10});
    scene.Tick(kDt);
    scene.Tick(kDt);
    EXPECT_EQ(rig.Position(), (Vec3{4, 4, -10}));
}

TEST(SmoothDamp, ZeroTimeSnapsAndZeroDeltaStays) {
    // Passed by reference and not zero, to show that snapping also clears the velocity.
    float v = 3;
    EXPECT_FLOAT_EQ(SmoothDamp(0, 5, v, 0, kDt), 5);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_FLOAT_EQ(SmoothDamp(1, 5, v, 1, 0), 1);
}

TEST(SmoothDamp, AMovingStartDoesNotPassTheGoal) {
    // Unchecked, this speed would cover 10 units in the 0.1 s step, with the goal only 1 away.
    float v = 100;  // already rushing towards the goal
    float x = SmoothDamp(0, 1, v, 0.5f, 0.1f);
    EXPECT_LE(x, 1);
}
