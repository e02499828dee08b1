/*
 * Exercises the double punch, energy shield, mega punch, invisibility and ground attack by running
 * them on real fighters in a ticking scene. A typical test places fighters with Bot or Player,
 * fires with Ultimate, advances frames and then reads the fighter's flags, colliders, fists,
 * colours and health. Durations and sizes come from the loaded tuning, so the expectations follow
 * a change of balance. Many tests also check that the fighter is put back as it was once the skill
 * ends.
 */
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/fighter/PiecePrefab.h"
#include "game/fighter/Punch.h"
#include "game/skills/GroundAttackCollider.h"
#include "SkillFixture.h"

using game::Cat;
using game::SkillType;

namespace {

// ---- double punch ----

struct DoublePunchCase {
    // Whether the rival is already in the right fist's list of hit cats when the skill fires.
    bool hitByLastPunch;
    // Expected damage in units of one ordinary hit, which is catTakeDamageSlot times Slot().
    int slotsLost;
};

class DoublePunchHit : public SkillFixture, public ::testing::WithParamInterface<DoublePunchCase> {};

// Regeneration is off and the rival is tough and held in place, so the health difference comes
// from the skill's hits alone and a push cannot carry the rival out of reach.
TEST_P(DoublePunchHit, HitsTwiceAsHardUnlessTheLastRightPunchAlreadyHit) {
    NoRegeneration();
    Cat& cat = Bot({0, 0, 0}, SkillType::DOUBLE_PUNCH);
    Cat& rival = Bot({0, 1.9f, 0}, SkillType::SPEED);
    MakeTough(rival);
    HoldInPlace(rival);
    // The fist skips cats in this list, so a leftover entry costs the double punch its whole
    // damage: 0 slots instead of 2.
    if (GetParam().hitByLastPunch) cat.punch.right.punchScript->collidedCatList.push_back(&rival);
    const float health = rival.vitals.health;
    cat.Ultimate();
    EXPECT_TRUE(cat.skillState.isInDoublePunchUltimate);
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDoublePunchUltimate; }));
    // From here on the skill has ended, and the fist must be back at rest with its collider off
    // and at default size, or later punches would start from the wrong state.
    EXPECT_EQ(cat.punch.right.handBone->LocalPosition(), cat.punch.right.handStartLocalPosition);
    EXPECT_FALSE(cat.punch.right.handCollider->Enabled());
    EXPECT_EQ(cat.punch.right.handCollider->Radius(), cat.punch.right.handColliderDefaultRadius);
    Frames(1);
    EXPECT_FLOAT_EQ(health - rival.vitals.health, GetParam().slotsLost * Gm().tuning.catTakeDamageSlot * Slot());
}

INSTANTIATE_TEST_SUITE_P(Cases, DoublePunchHit,
                         ::testing::Values(DoublePunchCase{false, 2}, DoublePunchCase{true, 0}));

TEST_F(SkillFixture, ADoublePunchingFighterStaysWhereItIs) {
    Cat& cat = Bot({3, 3, 0}, SkillType::DOUBLE_PUNCH);
    cat.Ultimate();
    // An ordinary attack pressed during the skill must be ignored, because both would drive the
    // same fists.
    cat.Attack();
    EXPECT_FALSE(cat.punch.isAttacking);
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDoublePunchUltimate; }));
    EXPECT_NEAR(cat.Position().x, 3, 1e-4f);
    EXPECT_NEAR(cat.Position().y, 3, 1e-4f);
}

// ---- energy shield ----

TEST_F(SkillFixture, TheShieldTurnsARivalsPunchIntoAPush) {
    // The rival stands below the cat and faces up by default, so its punch goes straight at the
    // shield.
    Cat& cat = Bot({0, 0, 0}, SkillType::ARMOR);
    Cat& rival = Bot({0, -1.6f, 0}, SkillType::SPEED);
    const float health = cat.vitals.health;
    cat.Ultimate();
    EXPECT_EQ(cat.bodyCollider->Radius(), Gm().tuning.armorBodyColliderRadius);
    EXPECT_EQ(cat.bodyCollider->Offset(), Gm().tuning.armorColliderOffsetValues);
    Frames(2);
    rival.Attack();
    ASSERT_TRUE(RunUntil([&] { return cat.vitals.isPlayingPushEffect; }, 1));
    EXPECT_EQ(cat.vitals.health, health);
    EXPECT_TRUE(cat.armorHitParticle->IsPlaying());
    // The enlarged body collider lasts only as long as the armor; its radius and offset must both
    // return to their defaults.
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.hasArmor; }));
    EXPECT_EQ(cat.bodyCollider->Radius(), cat.bodyColliderDefaultRadius);
    EXPECT_EQ(cat.bodyCollider->Offset(), engine::Vec2{});
}

TEST_F(SkillFixture, TheShieldFadesDuringItsLastMomentsWhileStillUp) {
    Cat& cat = Bot({0, 0, 0}, SkillType::ARMOR);
    cat.Ultimate();
    // 0.3 s before the end lies inside the final 0.6 s fade: emission has stopped, yet the armor
    // still protects. The next run of 0.4 s ends 0.1 s after the armor is due to drop.
    Run(Gm().tuning.ultimateArmorTime - 0.3f);
    EXPECT_TRUE(cat.skillState.hasArmor);
    EXPECT_FALSE(cat.armorParticle->IsEmitting());
    Run(0.4f);
    EXPECT_FALSE(cat.skillState.hasArmor);
    EXPECT_FALSE(cat.skillState.isPlayingUltimate);
}

class ShieldPickup : public SkillFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ShieldPickup, CollectsPiecesFromFartherAway) {
    const bool shielded = GetParam();
    Cat& cat = Bot({0, 0, 0}, SkillType::ARMOR);
    if (shielded) cat.Ultimate();
    // Firing has already emptied the shielded cat's meter, but the unshielded one still has its
    // full starting meter. Emptying it here lets both cases start from zero, so any gain must come
    // from the piece.
    cat.skillState.ultimateValue = 0;
    cat.skillState.canUseUltimate = false;
    game::PiecePrefab prefab;
    engine::SceneObject& piece = prefab.Build(Scene(), nullptr);
    // A distance of 1.2 is within reach of the shielded fighter but not of the bare one, which is
    // what separates the two cases.
    piece.SetPosition({1.2f, 0, 0});
    piece.SetActive(true);
    Frames(5);
    EXPECT_EQ(cat.skillState.ultimateValue > 0, shielded);
}

INSTANTIATE_TEST_SUITE_P(Shield, ShieldPickup, ::testing::Bool());

// ---- mega punch ----

TEST_F(SkillFixture, TheMegaPunchGrowsTheFistsForItsWindowOnly) {
    Cat& cat = Bot({0, 0, 0}, SkillType::MEGA_PUNCH);
    const engine::Vec3 first = cat.handBonesFirstScale;
    cat.Ultimate();
    EXPECT_TRUE(cat.skillState.hasBigPunch);
    EXPECT_FLOAT_EQ(cat.punch.left.handBone->LocalScale().x, first.x * Gm().tuning.bigPunchScaleConstant);
    EXPECT_EQ(cat.punch.right.handBone->LocalPosition(), Gm().tuning.bigPunchRightStartPosition);
    // The fist glow starts 0.1 s into the skill, so it is checked at 0.2 s and not right after
    // firing.
    Run(0.2f);
    EXPECT_TRUE(cat.punch.left.bigPunchParticle->IsPlaying());
    cat.Attack();
    // An attack within the window aims at the big punch's own end position; the first punch uses
    // the left fist.
    EXPECT_EQ(cat.punchRun.punchEndLocalPosition, Gm().tuning.bigPunchLeftEndPosition);
    // With the 0.2 s already run, this ends 0.2 s past the window, when the fists must have their
    // first scale again.
    Run(Gm().tuning.bigPunchAnimTime);
    EXPECT_FALSE(cat.skillState.hasBigPunch);
    EXPECT_EQ(cat.punch.left.handBone->LocalScale(), first);
}

// ---- invisibility ----

TEST_F(SkillFixture, AnInvisibleBotVanishesAndComesBack) {
    Cat& cat = Bot({0, 0, 0}, SkillType::INVISIBLE);
    // The health bar's parent holds the bars as a group, and the skill hides that whole group.
    engine::SceneObject* bars = cat.healthBar->Object().Parent();
    cat.Ultimate();
    EXPECT_TRUE(cat.skillState.isInvisible);
    EXPECT_FALSE(cat.playerName->Object().ActiveSelf());
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_EQ(cat.headAnimation->Skeleton().GetColor().a, 0.0f);
    Run(Gm().tuning.invisibleAnimTime + 0.1f);
    EXPECT_FALSE(cat.skillState.isInvisible);
    EXPECT_TRUE(cat.playerName->Object().ActiveSelf());
    EXPECT_TRUE(bars->ActiveSelf());
    EXPECT_EQ(cat.headAnimation->Skeleton().GetColor(), engine::Color::White());
}

TEST_F(SkillFixture, AnInvisiblePlayerStaysAGhostItCanFollow) {
    Cat& cat = Player({0, 0, 0}, SkillType::INVISIBLE);
    cat.Ultimate();
    // The player keeps a faint body of about 0.24 alpha, where a bot drops to 0. The hand
    // particles get half of that, 30/255.
    constexpr float kGhost = 60.0f / 255.0f;
    EXPECT_FLOAT_EQ(cat.headAnimation->Skeleton().GetColor().a, kGhost);
    // The element type is spelled out so that pointers to different renderer classes convert to
    // their common base.
    for (engine::Renderer2D* part : std::initializer_list<engine::Renderer2D*>{
             cat.playerName, cat.arrowSprite, cat.healthBar, cat.healthSlot, cat.healthBarBackground,
             cat.maxHealthBarBackground})
        EXPECT_FLOAT_EQ(part->color.a, kGhost);
    EXPECT_FLOAT_EQ(cat.punch.left.handParticle->startColor.a, 30.0f / 255.0f);
    Run(Gm().tuning.invisibleAnimTime + 0.1f);
    EXPECT_FLOAT_EQ(cat.headAnimation->Skeleton().GetColor().a, 1);
    EXPECT_FLOAT_EQ(cat.playerName->color.a, 1);
    EXPECT_FLOAT_EQ(cat.punch.left.handParticle->startColor.a, 1);
}

TEST_F(SkillFixture, PunchingEndsInvisibilityAtOnce) {
    Cat& cat = Bot({0, 0, 0}, SkillType::INVISIBLE);
    cat.Ultimate();
    Run(1);
    cat.Attack();
    EXPECT_FALSE(cat.skillState.isInvisible);
    EXPECT_TRUE(cat.playerName->visible);
}

TEST_F(SkillFixture, BeingHitEndsInvisibility) {
    Cat& cat = Bot({0, 0, 0}, SkillType::INVISIBLE);
    Cat& rival = Bot({0, 5, 0}, SkillType::SPEED);
    // The large health pool keeps the hit from killing the cat, so the flag is cleared by being
    // hit and not by dying.
    MakeTough(cat);
    cat.Ultimate();
    Run(1);
    cat.TakeDamage(&rival, rival.catName, 1, 1);
    EXPECT_FALSE(cat.skillState.isInvisible);
}

// Call the skill's duration T. The first firing at 0 s ends at T, the second at 2 s would end at T
// + 2. At T - 0.1 the cat is hidden, at T + 0.1 it is visible although the second animation still
// runs, and by T + 2.1 that has finished without changing anything.
TEST_F(SkillFixture, TheOlderInvisibilityEndsTheNewerOneWhenItsTimeIsUp) {
    Cat& cat = Bot({0, 0, 0}, SkillType::INVISIBLE);
    cat.Ultimate();
    Run(2);
    // Firing emptied the meter, so without a refill the second press would be refused.
    Refill(cat);
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateClickCount, 2);
    Run(Gm().tuning.invisibleAnimTime - 2 - 0.1f);
    EXPECT_TRUE(cat.skillState.isInvisible);
    // The timer counts from the second firing, so it reads about T - 2.1 and not T - 0.1.
    EXPECT_NEAR(cat.skillState.invisibleTimer, Gm().tuning.invisibleAnimTime - 2 - 0.1f, 0.05f);
    Run(0.2f);
    EXPECT_FALSE(cat.skillState.isInvisible);
    EXPECT_TRUE(cat.ultimateInvisibleAnim.IsRunning());
    Run(2);
    EXPECT_FALSE(cat.ultimateInvisibleAnim.IsRunning());
    EXPECT_FALSE(cat.skillState.isInvisible);
}

// ---- ground attack ----

TEST_F(SkillFixture, AShockWaveHitsEachRivalOncePerWave) {
    NoRegeneration();
    Cat& cat = Bot({0, 0, 0}, SkillType::GROUND_ATTACK);
    Cat& rival = Bot({5, 0, 0}, SkillType::SPEED);
    MakeTough(rival);
    HoldInPlace(rival);
    engine::SceneObject& wave = cat.groundAttackCollider->Object();
    // The second pass shows that the record of rivals already hit does not carry over from one
    // wave to the next.
    for (int firing = 1; firing <= 2; ++firing) {
        Refill(cat);
        cat.Ultimate();
        ASSERT_TRUE(RunUntil([&] { return wave.ActiveSelf(); }, 1));
        const float health = rival.vitals.health;
        Frames(2);
        // Moving the rival out for a frame and back makes it enter the same wave twice. The damage
        // must still be that of one hit.
        rival.Object().SetPosition({20, 0, 0});
        Frames(1);
        rival.Object().SetPosition({5, 0, 0});
        ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isPlayingGroundAttack; }, 1));
        EXPECT_FLOAT_EQ(health - rival.vitals.health, Slot() * Gm().tuning.catTakeDamageSlot) << "wave " << firing;
        EXPECT_FALSE(wave.ActiveSelf());
    }
}

TEST_F(SkillFixture, AShockWaveOnlyPushesAShieldedRival) {
    Cat& cat = Bot({0, 0, 0}, SkillType::GROUND_ATTACK);
    Cat& rival = Bot({5, 0, 0}, SkillType::ARMOR);
    // The rival's shield has to be up before the wave starts, since the armor is what turns the
    // damage into a push.
    rival.Ultimate();
    const float health = rival.vitals.health;
    cat.Ultimate();
    ASSERT_TRUE(RunUntil([&] { return rival.vitals.isPlayingPushEffect; }, 1));
    EXPECT_EQ(rival.vitals.health, health);
    EXPECT_TRUE(rival.armorHitParticle->IsPlaying());
}

TEST_F(SkillFixture, TheGroundAttackSlamsTheFistsAndPutsThemBack) {
    Cat& cat = Bot({0, 0, 0}, SkillType::GROUND_ATTACK);
    cat.Ultimate();
    Run(cat.growTime);
    // At the end of growTime the fists are more than 1.5 times their first scale; the following
    // run covers the slam and the return to rest.
    EXPECT_GT(cat.punch.left.handBone->LocalScale().x, cat.handBonesFirstScale.x * 1.5f);
    Run(Gm().tuning.groundAttackPunchGrowTime + 0.3f);
    EXPECT_NEAR(cat.punch.left.handBone->LocalScale().x, cat.handBonesFirstScale.x, 1e-4f);
    EXPECT_NEAR(cat.punch.left.handBone->LocalPosition().y, cat.punch.left.handStartLocalPosition.y, 1e-4f);
}

TEST_F(SkillFixture, AResetPutsAnInterruptedShockWaveAway) {
    Cat& cat = Bot({0, 0, 0}, SkillType::GROUND_ATTACK);
    cat.Ultimate();
    ASSERT_TRUE(RunUntil([&] { return cat.groundAttackCollider->Object().ActiveSelf(); }, 1));
    // Switching the fighter off and on in the middle of a wave resets it. Both the wave object and
    // the flag must be cleared, as the interrupted skill no longer gets to do so itself.
    cat.Object().SetActive(false);
    cat.Object().SetActive(true);
    EXPECT_FALSE(cat.groundAttackCollider->Object().ActiveSelf());
    EXPECT_FALSE(cat.skillState.isPlayingGroundAttack);
}

}  // namespace
