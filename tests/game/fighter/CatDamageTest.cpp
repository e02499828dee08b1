/*
 * Plays hits between fighters and checks what follows: the push, the knock-out with its pieces and
 * score, the regeneration of health, the bars that show it and the return through the pool. The
 * tests write vitals, score or tuning directly, cause the change, and then mostly step the game to
 * see its effect. Hold keeps bots still where a position or a health rate is measured, and the
 * knock-out tests add the pools they need first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/ai/Brain.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/FighterFixture.h"
#include "game/fighter/FighterMath.h"

using game::Cat;
using engine::Vec3;

class CatDamageTest : public FighterFixture {
protected:
    // Stops the bot's brain so that only the code under test moves it.
    static void Hold(Cat& cat) {
        cat.brain->SetEnabled(false);
        // Switching the brain off does not by itself clear the velocity already given to the body.
        cat.rgbd->SetVelocity({});
    }
};

TEST_F(CatDamageTest, AHitPushesTheVictimAwayFromTheAttacker) {
    Cat& attacker = AddBot({0, 0, 0}, "A");
    Cat& victim = AddBot({3, 0, 0}, "V");
    Hold(attacker);
    Hold(victim);
    Step();
    // The attacker stands at x 0 and the victim at x 3 on the same height, so the push must point
    // along positive x with no y part.
    victim.TakeDamage(&attacker, attacker.catName, 1, 1);
    EXPECT_TRUE(victim.vitals.isPlayingPushEffect);
    EXPECT_GT(victim.pushRun.pushEffectDirection.x, 0);
    EXPECT_NEAR(victim.pushRun.pushEffectDirection.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(victim.pushRun.targetPosition.x, victim.pushRun.firstPosition.x + 3);
    float start = victim.Position().x;
    StepSeconds(1);
    // A loose bound: the planned target is 3 away, and the test asks only for clear movement
    // beyond 1 and a finished push.
    EXPECT_GT(victim.Position().x, start + 1);
    EXPECT_FALSE(victim.vitals.isPlayingPushEffect);
}

TEST_F(CatDamageTest, APushStopsAtTheArenaBorder) {
    Cat& attacker = AddBot({48, 0, 0}, "A");
    Cat& victim = AddBot({49.9f, 0, 0}, "V");
    Hold(attacker);
    Hold(victim);
    Step();
    victim.StartPushEffect(attacker.Position(), 1, 3);
    // The limit of 120 steps makes a push that never ends fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 120 && victim.vitals.isPlayingPushEffect; ++i) Step();
    EXPECT_FALSE(victim.vitals.isPlayingPushEffect);
    EXPECT_LT(victim.Position().x, victim.pushRun.targetPosition.x - 1);  // stopped early, past the bound
}

TEST_F(CatDamageTest, AMuchBiggerAttackerStillPushesAwayAndBounded) {
    Cat& victim = AddBot({2, 0, 0}, "V");
    Hold(victim);
    Step();
    victim.vitals.bodySize = 1;
    victim.StartPushEffect({0, 0, 0}, 9, 1);
    EXPECT_GT(victim.pushRun.pushEffectDirection.x, 0);
    // With 9 passed against the victim's body size of 1, the divisor is expected to rest at
    // kMinPushDivisor, which keeps the push positive and limits its strength.
    EXPECT_FLOAT_EQ(victim.pushRun.pushEffectDirection.x, Gm().tuning.pushEffectConstant / game::FighterMath::kMinPushDivisor);
}

TEST_F(CatDamageTest, AKnockOutBurstsIntoPiecesAndCreditsTheKiller) {
    AddPools(2, 20);
    Cat& killer = AddBot({0, 0, 0}, "K");
    Cat& victim = AddBot({2, 0, 0}, "V");
    Step();
    victim.progress.score = 1200;  // three pieces
    victim.vitals.health = 20;
    // Counted after the fighters are in place, so the difference of 3 comes from the knock-out
    // alone.
    size_t before = game::PoolManager::Instance->SpawnedCount();
    int killerScore = killer.progress.score;
    const Vec3 spot = victim.Position();
    victim.TakeDamage(&killer, "K", 1, 1);
    EXPECT_TRUE(victim.vitals.isDead);
    EXPECT_FLOAT_EQ(victim.vitals.health, 0);
    EXPECT_EQ(game::PoolManager::Instance->SpawnedCount(), before + 3);
    EXPECT_EQ(killer.progress.score, killerScore + game::FighterMath::ScoreGain(victim.vitals.bodySize, 2));
    EXPECT_FALSE(victim.bodyCollider->Object().ActiveSelf());
    // A standing killer leaves every piece on the victim's spot.
    for (engine::SceneObject* piece : victim.burst.pieceList) {
        ASSERT_NE(piece, nullptr);
        EXPECT_NEAR(piece->Position().x, spot.x, 1e-4f);
        EXPECT_NEAR(piece->Position().y, spot.y, 1e-4f);
    }
}

TEST_F(CatDamageTest, AnExhaustedPiecePoolLeavesPiecesOutAndTheKnockOutCompletes) {
    AddPools(2, 1);
    StopPieceTimer();
    Cat& killer = AddBot({0, 0, 0}, "K");
    Cat& victim = AddBot({2, 0, 0}, "V");
    Step();
    victim.progress.score = 3500;  // eight pieces, one available
    victim.vitals.health = 10;
    victim.TakeDamage(&killer, "K", 1, 1);
    EXPECT_TRUE(victim.vitals.isDead);
    EXPECT_EQ(victim.burst.numberOfPieces, 8);
    int spawned = 0;
    // numberOfPieces keeps the wanted count of 8, while pieceList may hold null for a piece the
    // pool could not give; each non-null entry adds one.
    for (engine::SceneObject* piece : victim.burst.pieceList) spawned += piece != nullptr;
    EXPECT_EQ(spawned, 1);
    EXPECT_GT(killer.progress.score, 0);
}

TEST_F(CatDamageTest, HealthRegeneratesFasterStandingStillAndNeverPassesTheMaximum) {
    Cat& cat = AddBot({0, 0, 0});
    Hold(cat);
    cat.vitals.health = 30;
    Step(60);
    // Standing still, 60 steps are expected to bring back about 6 health, or 0.1 a step.
    EXPECT_NEAR(cat.vitals.health, 30 + 6, 0.3f);
    cat.vitals.health = 30;
    cat.rgbd->SetVelocity({1, 0});
    Step(1);
    // Set again so that the fighter is surely moving in the measured step; the step before it only
    // takes the change from standing to moving out of the measurement.
    cat.rgbd->SetVelocity({1, 0});
    float h = cat.vitals.health;
    Step(1);
    // Moving, the rate is 3 a second. If a step lasts 1/60 s, that is 0.05 a step, half of the
    // standing rate.
    EXPECT_NEAR(cat.vitals.health - h, 3 * kDt, 1e-3f);
    cat.rgbd->SetVelocity({});
    StepSeconds(20);
    EXPECT_FLOAT_EQ(cat.vitals.health, cat.vitals.maxHealth);
}

TEST_F(CatDamageTest, HealthBarsShowWholeAndPartialSlots) {
    Cat& cat = AddBot({0, 0, 0});
    Hold(cat);
    cat.vitals.health = 50;
    Step();
    // A slot is worth 20 here: health 50 fills two whole slots, and the background shows the exact
    // 2.5. The background's tolerance leaves room for health regained during the step.
    EXPECT_FLOAT_EQ(cat.healthBar->size.x, 2);
    EXPECT_NEAR(cat.healthBarBackground->size.x, 2.5f, 0.05f);
    EXPECT_FLOAT_EQ(cat.healthSlot->size.x, 3);
}

// At full health the bars are set once and then left; every change from outside the health step (a
// level's extra slot, a heal past the maximum, a hit healed back, other slot tuning, a reset) still
// shows in the next frame.
TEST_F(CatDamageTest, HealthBarsFollowEveryChangeOfAFullFighter) {
    Cat& cat = AddBot({0, 0, 0});
    Hold(cat);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other: each one starts from the health, maximum and tuning the
    // previous ones left, so their order matters.
    const Change changes[] = {
        {"full", [] {}},
        {"a level's extra slot", [&] { cat.vitals.maxHealth = cat.vitals.health = cat.vitals.maxHealth + 20; }},
        {"a heal past the maximum", [&] { cat.vitals.health = cat.vitals.maxHealth + 7; }},
        {"back to the maximum", [&] { cat.vitals.health = cat.vitals.maxHealth; }},
        {"a hit", [&] { cat.vitals.health = cat.vitals.maxHealth - 35; }},
        {"healed back at once", [&] { cat.vitals.health = cat.vitals.maxHealth; }},
        {"smaller slots", [&] { Gm().tuning.catStartHealthSlot = 4; }},
        {"less health a slot", [&] { Gm().tuning.catMinHealth = 48; }},
        {"a reset", [&] { cat.resetValues(); }},
    };
    for (const Change& change : changes) {
        change.apply();
        // The first frame must show the change at once, and the second must keep it although
        // nothing new was changed from outside.
        for (int frame = 0; frame < 2; ++frame) {
            Step();
            // Worked out anew in each frame because two of the changes alter the tuning; with 48
            // health over 4 slots, a slot is worth 12.
            const float slot = Gm().tuning.catMinHealth / static_cast<float>(Gm().tuning.catStartHealthSlot);
            // Read after the step, so health regained in that frame counts. The bar is capped at
            // the maximum and cut to whole slots, the background is neither: at 20 a slot, health
            // 87 with a maximum of 80 gives 4 and 4.35.
            const float shown = cat.vitals.health < cat.vitals.maxHealth ? cat.vitals.health : cat.vitals.maxHealth;
            EXPECT_FLOAT_EQ(cat.healthBar->size.x, std::trunc(shown / slot)) << change.what << " frame " << frame;
            EXPECT_FLOAT_EQ(cat.healthBarBackground->size.x, cat.vitals.health / slot) << change.what << " frame " << frame;
        }
    }
}

TEST_F(CatDamageTest, TheDeathMessageCutsLongKillerNames) {
    EXPECT_EQ(Cat::KilledByText("Rex"), "'Rex' 击败了你");
    // The boundary lies between these two names: 14 letters stay as they are, 15 get a dot after
    // them.
    EXPECT_EQ(Cat::KilledByText("ABCDEFGHIJKLMN"), "'ABCDEFGHIJKLMN' 击败了你");
    EXPECT_EQ(Cat::KilledByText("ABCDEFGHIJKLMNO"), "'ABCDEFGHIJKLMN.' 击败了你");
}

TEST_F(CatDamageTest, AKnockedOutBotComesBackThroughThePool) {
    AddPools(3, 10);
    Step();
    game::PoolManager& pools = *game::PoolManager::Instance;
    // Taken from the pool instead of AddBot, because the way back through the pool is what is
    // tested here.
    engine::SceneObject* bot = pools.Spawn(game::PoolManager::kCatPool);
    ASSERT_NE(bot, nullptr);
    Cat& victim = *bot->GetComponent<Cat>();
    Cat& killer = AddBot({0, 0, 0}, "K");
    victim.vitals.health = 10;
    victim.TakeDamage(&killer, "K", 1, 1);
    ASSERT_TRUE(victim.vitals.isDead);
    StepSeconds(0.8f);
    // Read through the pointers taken before the knock-out, so it is the same object that must be
    // alive and active again.
    EXPECT_FALSE(victim.vitals.isDead);
    EXPECT_TRUE(bot->ActiveInHierarchy());
    EXPECT_GE(victim.vitals.health, Gm().tuning.catMinHealth);  // reset (a head start may add levels)
    EXPECT_FLOAT_EQ(victim.vitals.health, victim.vitals.maxHealth);
}
