/*
 * Tests skeleton playback in two layers. The first fixture drives Skeleton and AnimationState by
 * hand: Update moves the clock and fires Complete, and Apply then writes the pose, so animated
 * bones and slots are read only after Apply. The second puts a SkeletonAnimation on a scene
 * object, lets Scene::Tick do that work and adds bindings from bones to other objects. The
 * expected numbers come from the shared fixture skeleton.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

class SkeletonRuntimeTest : public ::testing::Test {
protected:
    // Members are built in the order declared below, so data has to stay first: the skeleton and
    // the state are made from it, and the state gets only a raw pointer.
    SkeletonRuntimeTest() : data(skeleton_test::Tiny()), skeleton(data), state(data.get()) {}
    std::shared_ptr<const SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
};

}  // namespace

TEST_F(SkeletonRuntimeTest, StartsInTheDefaultSkinAtTheSetupPose) {
    EXPECT_EQ(skeleton.SkinName(), "defaultSkin");
    ASSERT_NE(skeleton.FindSlot("body"), nullptr);
    EXPECT_EQ(skeleton.FindSlot("body")->color, Color::FromHex("#808080"));
    EXPECT_NE(skeleton.FindSlot("body")->GetAttachment(), nullptr);
    // The slot is found although only ninja adds it; under this skin it just has no attachment.
    EXPECT_EQ(skeleton.FindSlot("mask")->GetAttachment(), nullptr);
    EXPECT_EQ(skeleton.FindSlot("nope"), nullptr);
    // World positions are derived from the local pose, so they are computed before being read:
    // head offset (0, 1) plus hand offset (2, 0) gives (2, 1).
    skeleton.UpdateWorldTransform();
    Vec2 hand = skeleton.FindBone("hand")->WorldPosition();
    EXPECT_NEAR(hand.x, 2, 1e-5f);
    EXPECT_NEAR(hand.y, 1, 1e-5f);
}

TEST_F(SkeletonRuntimeTest, SwitchingSkinsChangesAttachmentsAndSetupPoseAppliesItsColours) {
    Slot& head = *skeleton.FindSlot("head");
    head.color = Color::Red();
    ASSERT_TRUE(skeleton.SetSkin("ninja"));
    EXPECT_EQ(skeleton.SkinName(), "ninja");
    // Attachments follow the skin switch at once: ninja sets body to null and fills mask, with no
    // set-up call in between.
    EXPECT_EQ(skeleton.FindSlot("body")->GetAttachment(), nullptr);
    EXPECT_NE(skeleton.FindSlot("mask")->GetAttachment(), nullptr);
    EXPECT_EQ(head.color, Color::Red());  // kept until the set-up pose
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(head.color, Color::FromHex("#202020"));
    ASSERT_TRUE(skeleton.SetSkin("defaultSkin"));
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(head.color, Color::White());
    EXPECT_EQ(skeleton.FindSlot("mask")->GetAttachment(), nullptr);
}

TEST_F(SkeletonRuntimeTest, AnUnknownSkinIsRefusedWithADebugLine) {
    LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("pirate queen"));
    EXPECT_EQ(skeleton.SkinName(), "defaultSkin");
    EXPECT_TRUE(log.Contains("pirate queen"));
}

TEST_F(SkeletonRuntimeTest, SkeletonColourIsSeparateFromSlotColours) {
    skeleton.SetColor({1, 1, 1, 0.25f});
    EXPECT_EQ(skeleton.GetColor(), (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(skeleton.FindSlot("head")->GetColor(), Color::White());
}

TEST_F(SkeletonRuntimeTest, AOneShotAnimationCompletesOnceAndHoldsItsLastPose) {
    int completed = 0;
    TrackEntry* entry = state.SetAnimation(0, "spin", false);
    ASSERT_NE(entry, nullptr);
    entry->Complete = [&](TrackEntry&) { ++completed; };
    // Eight steps of 1/16 s, exact in binary, reach 0.5 s and 45 degrees. The next twenty end at
    // 1.75 s, past the one-second clip, where the angle stays at 90 and Complete has still fired
    // only once.
    for (int i = 0; i < 8; ++i) state.Update(0.0625f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 45);
    for (int i = 0; i < 20; ++i) state.Update(0.0625f);
    state.Apply(skeleton);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 90);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST_F(SkeletonRuntimeTest, ALoopingAnimationCompletesEveryCycleAndWraps) {
    int completed = 0;
    state.SetAnimation(0, "spin", true)->Complete = [&](TrackEntry&) { ++completed; };
    for (int i = 0; i < 40; ++i) state.Update(0.0625f);  // 2.5 cycles
    state.Apply(skeleton);
    // Complete fires on reaching 1 s and 2 s; the remaining half cycle gives 0.5 * 90 = 45
    // degrees.
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 45);
}

TEST_F(SkeletonRuntimeTest, ACompleteCallbackMaySetTheNextAnimation) {
    std::string next;
    state.SetAnimation(0, "pop", false)->Complete = [&](TrackEntry&) {
        // Replaces the animation whose callback is running, so Update has to cope with its track
        // changing midway. The ten steps below make 0.625 s, past pop's last key at 0.5.
        TrackEntry* e = state.SetAnimation(0, "spin", true);
        next = e ? e->AnimationName() : "";
    };
    for (int i = 0; i < 10; ++i) state.Update(0.0625f);
    EXPECT_EQ(next, "spin");
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "spin");
}

TEST_F(SkeletonRuntimeTest, SteppedScaleAttachmentAndColourKeys) {
    state.SetAnimation(0, "pop", false);
    // 0.375 s lies after the attachment key at 0.25 and before the scale key at 0.5, so only the
    // attachment has changed.
    state.Update(0.375f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->scaleX, 1);  // stepped: holds until the next key
    EXPECT_EQ(skeleton.FindSlot("hand")->AttachmentName(), "open");
    state.SetAnimation(0, "fade", false);
    state.Update(0.25f);
    state.Apply(skeleton);
    // 0.25 s is halfway through fade, so alpha is midway between ff and 00.
    EXPECT_NEAR(skeleton.FindSlot("body")->color.a, 0.5f, 1e-5f);
}

TEST_F(SkeletonRuntimeTest, UnknownAnimationsAndClearTracks) {
    LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains("dance"));
    state.SetAnimation(0, "spin", true);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.Update(1);  // nothing to play
}

TEST_F(SkeletonRuntimeTest, TimeScaleSpeedsUpTheState) {
    state.timeScale = 2;
    state.SetAnimation(0, "spin", false);
    // 0.25 s at scale 2 counts as 0.5 s of spin, hence 45 degrees.
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 45);
}

namespace {

class SkeletonComponentTest : public ::testing::Test {
protected:
    SkeletonComponentTest() : root(scene.CreateObject("fighter", nullptr, false)) {
        // Moved and turned away from the world origin, so that mixing up world and skeleton space
        // would show in the expected numbers.
        root.SetLocalPosition({5, 5, 0});
        root.SetLocalRotation(90);
        anim = &root.AddComponent<SkeletonAnimation>();
        anim->Initialize(skeleton_test::Tiny());
        fist = &scene.CreateObject("fist", &root);
        root.SetActive(true);
    }
    Scene scene;
    SceneObject& root;
    SkeletonAnimation* anim;
    SceneObject* fist;
};

}  // namespace

TEST_F(SkeletonComponentTest, ABoundBoneIsDrawnWhereItsObjectIs) {
    ASSERT_TRUE(anim->BindBone("hand", *fist));
    fist->SetLocalPosition({1, 2, 0});
    fist->SetLocalRotation(30);
    scene.Tick(1.0f / 60);
    Bone& hand = *anim->FindBone("hand");
    // In skeleton space (the skeleton's object is the fist's parent) the bone sits at the local position.
    EXPECT_NEAR(hand.WorldPosition().x, 1, 1e-4f);
    EXPECT_NEAR(hand.WorldPosition().y, 2, 1e-4f);
    EXPECT_NEAR(hand.WorldRotation(), 30, 1e-3f);
    fist->SetLocalPosition({-3, 0.5f, 0});
    anim->RefreshPose();
    EXPECT_NEAR(hand.WorldPosition().x, -3, 1e-4f);
    EXPECT_NEAR(hand.WorldPosition().y, 0.5f, 1e-4f);
    // Its local pose was rewritten against the head bone it hangs on.
    EXPECT_NEAR(hand.x, -3, 1e-4f);
    EXPECT_NEAR(hand.y, -0.5f, 1e-4f);
    EXPECT_FALSE(anim->BindBone("tentacle", *fist));
}

TEST_F(SkeletonComponentTest, ABindingEndsWhenItsObjectIsDestroyed) {
    anim->BindBone("hand", *fist);
    scene.Destroy(*fist);
    scene.FlushDestroyed();
    scene.Tick(1.0f / 60);  // would read the freed object if the binding were kept
    // With the binding gone, the hand is at its set-up x of 2.
    EXPECT_NEAR(anim->FindBone("hand")->WorldPosition().x, 2, 1e-4f);
}

TEST_F(SkeletonComponentTest, BindingsMovedOrDroppedLeaveNothingThatOutlivesTheSkeleton) {
    SceneObject& other = scene.CreateObject("other");
    anim->BindBone("hand", *fist);
    anim->BindBone("hand", other);  // the bone moves to the other object
    EXPECT_EQ(anim->BoundObject("hand"), &other);
    scene.Destroy(*fist);  // no longer bound: the bone stays with the other object
    scene.FlushDestroyed();
    EXPECT_EQ(anim->BoundObject("hand"), &other);
    anim->Initialize(skeleton_test::Tiny());  // a rebuild drops the bindings
    EXPECT_EQ(anim->BoundObject("hand"), nullptr);
    anim->BindBone("hand", other);
    // From the flush on, root and anim refer to destroyed objects, so nothing below may use them.
    scene.Destroy(root);  // the skeleton goes first
    scene.FlushDestroyed();
    scene.Destroy(other);  // must not reach the freed skeleton
    scene.FlushDestroyed();
}

TEST_F(SkeletonComponentTest, PlaysEveryFrameWithTheComponentTimeScale) {
    anim->timeScale = 0.5f;
    anim->SetAnimation(0, "spin", false);
    // 60 ticks make 1 s, halved by the component to 0.5 s. 1/60 is not exact in binary, hence the
    // tolerance below.
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    EXPECT_NEAR(anim->FindBone("head")->rotation, 45, 0.01f);
    anim->ClearTracks();
    EXPECT_EQ(anim->State().GetCurrent(0), nullptr);
}

TEST_F(SkeletonComponentTest, BoundsFollowThePoseAndDrawingHeadlessIsHarmless) {
    Rect b = anim->LocalBounds();
    // The body circle of radius 1 around the origin reaches x = -1; the fist circle of radius 0.2
    // at x = 2 reaches 2.2.
    EXPECT_LE(b.x, -1);
    EXPECT_GE(b.x + b.w, 2.2f);
    Canvas2D canvas;  // no output
    anim->Draw(canvas);
}

TEST(SkeletonAnimationLoad, AMissingSkeletonLeavesAnEmptyComponentAndLogs) {
    Scene scene;
    LogCapture log;
    SceneObject& o = scene.CreateObject("o");
    auto& anim = o.AddComponent<SkeletonAnimation>("no_such_skeleton");
    EXPECT_FALSE(anim.HasSkeleton());
    EXPECT_TRUE(log.Contains("no_such_skeleton"));
    // Without a skeleton, lookups give null and changes are refused with false or null; the tick
    // at the end must still pass.
    EXPECT_EQ(anim.FindSlot("head"), nullptr);
    EXPECT_FALSE(anim.SetSkin("defaultSkin"));
    EXPECT_EQ(anim.SetAnimation(0, "run", true), nullptr);
    scene.Tick(1.0f / 60);
}
