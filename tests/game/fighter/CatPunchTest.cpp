#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/Punch.h"
#include "game/fighter/FighterFixture.h"

using game::Cat;
using game::HandSide;

class CatPunchTest : public FighterFixture {};

TEST_F(CatPunchTest, TheFistsRootIsTheFifthAncestorOfEachFist) {
    Cat& cat = AddBot({0, 0, 0});
    ASSERT_NE(cat.handLeftBone, nullptr);
    EXPECT_EQ(cat.handLeftBone->Ancestor(game::Punch::kOwnerGenerations), &cat.Object());
    EXPECT_EQ(cat.leftPunchScript->ownerCat, &cat);
    EXPECT_EQ(cat.rightPunchScript->ownerCat, &cat);
    EXPECT_TRUE(cat.handLeftBone->CompareTag("Punch"));
    EXPECT_TRUE(cat.bodyCollider->Object().CompareTag("Cat"));
    EXPECT_EQ(cat.bodyCollider->Object().Parent(), &cat.Object());
}

TEST_F(CatPunchTest, APunchFliesRestsAndReturnsWithTheTriggerLiveOnlyInFlight) {
    Cat& cat = AddBot({0, 0, 0});
    const engine::Vec3 rest = cat.handLeftBone->LocalPosition();
    cat.Attack();
    EXPECT_TRUE(cat.isAttacking);
    EXPECT_FALSE(cat.canAttack);
    EXPECT_TRUE(cat.leftHandCollider->Enabled());
    EXPECT_FALSE(cat.rightHandCollider->Enabled());
    int frames = 0;
    while (cat.isMovingPunch && cat.leftHandCollider->Enabled() && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 30);
    EXPECT_FALSE(cat.leftHandCollider->Enabled());
    EXPECT_NEAR(cat.handLeftBone->LocalPosition().y, Gm().tuning.punchLeftEndLocalPosition.y, 0.031f);
    while (cat.isAttacking && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(cat.isAttacking);
    EXPECT_TRUE(cat.canAttack);
    EXPECT_EQ(cat.handLeftBone->LocalPosition(), rest);
    EXPECT_FLOAT_EQ(cat.headBone->LocalEulerAngles().z, 0);
}

TEST_F(CatPunchTest, SuccessivePunchesAlternateFists) {
    Cat& cat = AddBot({0, 0, 0});
    HandSide seen[3];
    for (HandSide& side : seen) {
        bool left = cat.handSide == HandSide::LEFT;
        cat.Attack();
        EXPECT_TRUE(left ? cat.leftHandCollider->Enabled() : cat.rightHandCollider->Enabled());
        side = left ? HandSide::LEFT : HandSide::RIGHT;
        for (int i = 0; i < 200 && cat.isAttacking; ++i) Step();
    }
    EXPECT_EQ(seen[0], HandSide::LEFT);
    EXPECT_EQ(seen[1], HandSide::RIGHT);
    EXPECT_EQ(seen[2], HandSide::LEFT);
}

TEST_F(CatPunchTest, APunchIsRefusedWhilePunchingSpinningDashingOrDoublePunching) {
    Cat& cat = AddBot({0, 0, 0});
    cat.Attack();
    HandSide before = cat.handSide;
    cat.Attack();
    EXPECT_EQ(cat.handSide, before);
    for (int i = 0; i < 200 && cat.isAttacking; ++i) Step();
    for (bool Cat::*flag : {&Cat::isSpinning, &Cat::isInDashUltimate, &Cat::isInDoublePunchUltimate, &Cat::isDead}) {
        cat.*flag = true;
        cat.Attack();
        EXPECT_FALSE(cat.isAttacking);
        cat.*flag = false;
    }
}

TEST_F(CatPunchTest, AFistThatHitsStopsAndSkipsTheRestOfItsFlight) {
    Cat& cat = AddBot({0, 0, 0});
    Cat& target = AddBot({0, 20, 0});
    cat.Attack();
    Step();
    float y = cat.handLeftBone->LocalPosition().y;
    cat.leftPunchScript->OnTriggerEnter(*target.bodyCollider);
    EXPECT_FALSE(cat.isMovingPunch);
    Step();
    EXPECT_FALSE(cat.leftHandCollider->Enabled());
    EXPECT_FLOAT_EQ(cat.handLeftBone->LocalPosition().y, y);  // resting where it hit
}
