/*
 * Feeds body and hand colliders straight to a fist's trigger handler and checks the effect on
 * health, push, score and events. Each test starts with two new bots of 60 health, 1.5 units
 * apart, and only the last one steps frames, so elsewhere the results come from the calls alone. A
 * fist lists the cats it has hit, and that list decides whether a further contact counts. A test
 * that needs another normal hit therefore empties the list or uses the other fist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/ai/Brain.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterFixture.h"
#include "game/fighter/Punch.h"
#include "game/match/MatchStats.h"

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

// A hit costs 20: the first contact takes 60 to 40, the second is ignored because the target is
// listed, and after the reset the third takes 40 to 20.
TEST_F(PunchHitTest, ANormalPunchHitsEachFighterOnce) {
    game::Punch& fist = *attacker->punch.left.punchScript;
    fist.OnTriggerEnter(*target->bodyCollider);
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->vitals.health, 40);
    EXPECT_EQ(fist.collidedCatList.size(), 1u);
    fist.ResetList();
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->vitals.health, 20);
}

// Being listed does not protect a target from a spinning attacker: both contacts land, 60 to 40 to
// 20, and the target is entered twice.
TEST_F(PunchHitTest, ASpinningAttackerHitsTheSameTargetAgainAndAgain) {
    attacker->skillState.isSpinning = true;
    game::Punch& fist = *attacker->punch.left.punchScript;
    fist.OnTriggerEnter(*target->bodyCollider);
    fist.OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->vitals.health, 20);
    EXPECT_EQ(fist.collidedCatList.size(), 2u);
}

TEST_F(PunchHitTest, ArmouredOrSpinningTargetsArePushedWithoutDamage) {
    for (bool* flag : {&target->skillState.hasArmor, &target->skillState.isSpinning}) {
        *flag = true;
        // Only one flag is set per round. The reset keeps a target listed in the armour round from
        // being passed over in the spin round.
        attacker->punch.left.punchScript->ResetList();
        attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
        EXPECT_FLOAT_EQ(target->vitals.health, 60);
        EXPECT_TRUE(target->vitals.isPlayingPushEffect);
        *flag = false;
    }
}

// At 20 a slot, 55 is two full slots and a partial one of 15. The punch clears the partial slot
// and then two more, 55 to 40 to 0; a flat loss of 40 would leave 15 and a living target.
TEST_F(PunchHitTest, DoublePunchTakesTwoSlotsAfterThePartialOne) {
    target->vitals.health = 55;
    attacker->skillState.isInDoublePunchUltimate = true;
    attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_LE(target->vitals.health, 0);
    EXPECT_TRUE(target->vitals.isDead);
}

// The contact is reported from both sides, each fist receiving the other's hand collider.
TEST_F(PunchHitTest, TwoFistsMeetingPushBothFightersApartWithoutDamage) {
    attacker->punch.left.punchScript->OnTriggerEnter(*target->punch.right.handCollider);
    target->punch.right.punchScript->OnTriggerEnter(*attacker->punch.left.handCollider);
    EXPECT_TRUE(attacker->vitals.isPlayingPushEffect);
    EXPECT_TRUE(target->vitals.isPlayingPushEffect);
    EXPECT_FLOAT_EQ(attacker->vitals.health, 60);
    EXPECT_FLOAT_EQ(target->vitals.health, 60);
}

TEST_F(PunchHitTest, DeadTargetsAndTheOwnerAreIgnored) {
    attacker->punch.left.punchScript->OnTriggerEnter(*attacker->bodyCollider);
    EXPECT_FLOAT_EQ(attacker->vitals.health, 60);
    // The flag is set by hand and health stays at 60, so a hit that got through would show as lost
    // health. An ignored cat must not be listed either.
    target->vitals.isDead = true;
    attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_FLOAT_EQ(target->vitals.health, 60);
    EXPECT_TRUE(attacker->punch.left.punchScript->collidedCatList.empty());
}

TEST_F(PunchHitTest, EachLandedPunchIsCountedOnceAlsoOnAShield) {
    game::MatchStats stats;
    stats.Listen(Scene().Events());
    attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_EQ(stats.punchesLanded, 1);
    target->skillState.hasArmor = true;
    // The left fist already lists the target, so the right one, still unused, delivers the blocked
    // punch.
    attacker->punch.right.punchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_EQ(stats.punchesLanded, 2);
    target->skillState.hasArmor = false;
    target->vitals.health = 10;  // the knock-out punch counts once too
    attacker->punch.left.punchScript->ResetList();
    attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
    EXPECT_TRUE(target->vitals.isDead);
    EXPECT_EQ(stats.punchesLanded, 3);
    EXPECT_EQ(stats.knockouts, 1);
}

// No frame runs between the punches and the final comparison, so the events have to arrive during
// the trigger calls, in this order.
TEST_F(PunchHitTest, AHitAnnouncesTheHitThenTheAttackersScore) {
    std::vector<std::string> heard;
    auto hits = Scene().Events().Subscribe<game::HitLanded>([&](const game::HitLanded& e) {
        EXPECT_EQ(e.attacker, attacker);
        EXPECT_EQ(e.victim, target);
        EXPECT_FALSE(e.victimIsPlayer);
        heard.push_back(e.blocked ? "blocked hit" : "hit");
    });
    auto scores = Scene().Events().Subscribe<game::ScoreGained>([&](const game::ScoreGained& e) {
        EXPECT_EQ(e.fighter, attacker);
        // The attacker's score must already include the points when the event is heard.
        EXPECT_EQ(e.newScore, attacker->progress.score);
        heard.push_back(std::string("score ").append(std::to_string(e.points)).append(e.kill ? " kill" : ""));
    });
    auto kos = Scene().Events().Subscribe<game::KnockedOut>([&](const game::KnockedOut& e) {
        EXPECT_EQ(e.killerName, "Attacker");
        EXPECT_TRUE(e.victim->vitals.isDead);
        heard.push_back("knock-out");
    });
    attacker->punch.left.punchScript->OnTriggerEnter(*target->bodyCollider);
    // Less than one slot is left, so the next hit kills. Its score is doubled before the fraction
    // is cut: 437.5 becomes 875, not 874.
    target->vitals.health = 10;
    attacker->punch.right.punchScript->OnTriggerEnter(*target->bodyCollider);
    // 1 × 2.5 × 175 = 437 for the hit; the kill pays double (a bot earns no combo bonus).
    EXPECT_EQ(heard, (std::vector<std::string>{"hit", "score 437", "hit", "score 875 kill", "knock-out"}));
}

TEST_F(PunchHitTest, FightersPassThroughEachOther) {
    attacker->brain->SetEnabled(false);
    for (int i = 0; i < 60; ++i) {
        // The velocity is set anew before each step, so a slowdown in one step does not carry over
        // to the next.
        attacker->rgbd->SetVelocity({0, 5});
        Step();
    }
    EXPECT_GT(attacker->Position().y, 4.0f);  // through the target standing at y 1.5
}
