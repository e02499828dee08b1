/*
 * Drives a real fighter's punch frame by frame and checks the punch state, the fist bones and the
 * trigger colliders. Attack starts a punch at once, then the frames run by Step carry it through
 * flight, rest and return until isAttacking falls. The loops that wait for this have a frame
 * limit, so a punch that never ends cannot hang the run.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/Punch.h"
#include "game/fighter/FighterFixture.h"

using game::Cat;
using game::HandSide;

class CatPunchTest : public FighterFixture {};

TEST_F(CatPunchTest, TheFistsRootIsTheFifthAncestorOfEachFist) {
    Cat& cat = AddBot({0, 0, 0});
    ASSERT_NE(cat.punch.left.handBone, nullptr);
    // The owner is found by climbing a fixed number of parents from the hand bone, so a bone level
    // added or removed in between must be matched in kOwnerGenerations.
    EXPECT_EQ(cat.punch.left.handBone->Ancestor(game::Punch::kOwnerGenerations), &cat.Object());
    EXPECT_EQ(cat.punch.left.punchScript->ownerCat, &cat);
    EXPECT_EQ(cat.punch.right.punchScript->ownerCat, &cat);
    EXPECT_TRUE(cat.punch.left.handBone->CompareTag("Punch"));
    EXPECT_TRUE(cat.bodyCollider->Object().CompareTag("Cat"));
    EXPECT_EQ(cat.bodyCollider->Object().Parent(), &cat.Object());
}

TEST_F(CatPunchTest, APunchFliesRestsAndReturnsWithTheTriggerLiveOnlyInFlight) {
    Cat& cat = AddBot({0, 0, 0});
    const engine::Vec3 rest = cat.punch.left.handBone->LocalPosition();
    cat.Attack();
    EXPECT_TRUE(cat.punch.isAttacking);
    EXPECT_FALSE(cat.punch.canAttack);
    EXPECT_TRUE(cat.punch.left.handCollider->Enabled());
    EXPECT_FALSE(cat.punch.right.handCollider->Enabled());
    int frames = 0;
    while (cat.punch.isMovingPunch && cat.punch.left.handCollider->Enabled() && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 30);
    EXPECT_FALSE(cat.punch.left.handCollider->Enabled());
    EXPECT_NEAR(cat.punch.left.handBone->LocalPosition().y, Gm().tuning.punchLeftEndLocalPosition.y, 0.031f);
    // The frame count runs on from the flight loop, so 200 limits the whole punch, not just the
    // return.
    while (cat.punch.isAttacking && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(cat.punch.isAttacking);
    EXPECT_TRUE(cat.punch.canAttack);
    EXPECT_EQ(cat.punch.left.handBone->LocalPosition(), rest);
    EXPECT_FLOAT_EQ(cat.headBone->LocalEulerAngles().z, 0);
}

TEST_F(CatPunchTest, SuccessivePunchesAlternateFists) {
    Cat& cat = AddBot({0, 0, 0});
    HandSide seen[3];
    for (HandSide& side : seen) {
        // The side is read before Attack because handSide names the fist the coming punch will
        // use.
        bool left = cat.punch.handSide == HandSide::LEFT;
        cat.Attack();
        EXPECT_TRUE(left ? cat.punch.left.handCollider->Enabled() : cat.punch.right.handCollider->Enabled());
        side = left ? HandSide::LEFT : HandSide::RIGHT;
        for (int i = 0; i < 200 && cat.punch.isAttacking; ++i) Step();
    }
    EXPECT_EQ(seen[0], HandSide::LEFT);
    EXPECT_EQ(seen[1], HandSide::RIGHT);
    EXPECT_EQ(seen[2], HandSide::LEFT);
}

TEST_F(CatPunchTest, APunchIsRefusedWhilePunchingSpinningDashingOrDoublePunching) {
    Cat& cat = AddBot({0, 0, 0});
    cat.Attack();
    HandSide before = cat.punch.handSide;
    cat.Attack();
    EXPECT_EQ(cat.punch.handSide, before);
    // The first punch must be over here, or isAttacking would still be true from it and the
    // refusals below could not be told apart.
    for (int i = 0; i < 200 && cat.punch.isAttacking; ++i) Step();
    for (bool* flag : {&cat.skillState.isSpinning, &cat.skillState.isInDashUltimate,
                       &cat.skillState.isInDoublePunchUltimate, &cat.vitals.isDead}) {
        *flag = true;
        cat.Attack();
        EXPECT_FALSE(cat.punch.isAttacking);
        *flag = false;
    }
}

TEST_F(CatPunchTest, AFistThatHitsStopsAndSkipsTheRestOfItsFlight) {
    Cat& cat = AddBot({0, 0, 0});
    // The target stands 20 away, out of the fist's reach, so the only hit is the trigger call made
    // by hand below.
    Cat& target = AddBot({0, 20, 0});
    cat.Attack();
    Step();
    float y = cat.punch.left.handBone->LocalPosition().y;
    cat.punch.left.punchScript->OnTriggerEnter(*target.bodyCollider);
    EXPECT_FALSE(cat.punch.isMovingPunch);
    Step();
    EXPECT_FALSE(cat.punch.left.handCollider->Enabled());
    EXPECT_FLOAT_EQ(cat.punch.left.handBone->LocalPosition().y, y);  // resting where it hit
}
