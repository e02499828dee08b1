#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/fighter/Punch.h"
#include "game/fighter/FighterFixture.h"

using game::Cat;

class PunchHitTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        attacker = &AddBot({0, 0, 0}, "Attacker");
        target = &AddBot({0, 1.5f, 0}, "Target");
    }
    Cat* attacker = nullptr;
    Cat* target = nullptr;
};

TEST_F(PunchHitTest, ANormalPunchHitsEachFighterOnce) {
    game::Punch& fist = *attacker->leftPunchScript;
    fist.OnTriggerEnter(*target->bodyCollider);
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->health, 40);
    EXPECT_EQ(fist.collidedCatList.size(), 1u);
    fist.ResetList();
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->health, 20);
}

TEST_F(PunchHitTest, ASpinningAttackerHitsTheSameTargetAgainAndAgain) {
    attacker->isSpinning = true;
    game::Punch& fist = *attacker->leftPunchScript;
    fist.OnTriggerEnter(*target->bodyCollider);
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->health, 20);
    EXPECT_EQ(fist.collidedCatList.size(), 2u);
}

TEST_F(PunchHitTest, ArmouredOrSpinningTargetsArePushedWithoutDamage) {
    for (bool Cat::*flag : {&Cat::hasArmor, &Cat::isSpinning}) {
        target->*flag = true;
        attacker->leftPunchScript->ResetList();
        attacker->leftPunchScript->OnTriggerEnter(*target->bodyCollider);
        EXPECT_FLOAT_EQ(target->health, 60);
        EXPECT_TRUE(target->isPlayingPushEffect);
        target->*flag = false;
    }
}

TEST_F(PunchHitTest, DoublePunchTakesTwoSlotsAfterThePartialOne) {
    target->health = 55;
    attacker->isInDoublePunchUltimate = true;
    attacker->leftPunchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_LE(target->health, 0);
    EXPECT_TRUE(target->isDead);
}

TEST_F(PunchHitTest, TwoFistsMeetingPushBothFightersApartWithoutDamage) {
    attacker->leftPunchScript->OnTriggerEnter(*target->rightHandCollider);
    target->rightPunchScript->OnTriggerEnter(*attacker->leftHandCollider);
    EXPECT_TRUE(attacker->isPlayingPushEffect);
    EXPECT_TRUE(target->isPlayingPushEffect);
    EXPECT_FLOAT_EQ(attacker->health, 60);
    EXPECT_FLOAT_EQ(target->health, 60);
}

TEST_F(PunchHitTest, DeadTargetsAndTheOwnerAreIgnored) {
    attacker->leftPunchScript->OnTriggerEnter(*attacker->bodyCollider);
    EXPECT_FLOAT_EQ(attacker->health, 60);
    target->isDead = true;
    attacker->leftPunchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->health, 60);
    EXPECT_TRUE(attacker->leftPunchScript->collidedCatList.empty());
}
