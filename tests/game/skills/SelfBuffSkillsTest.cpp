/*
 * Covers the skills a fighter uses on itself or around itself: sprint, heal, rage and spin. Each
 * test starts the skill with Ultimate, steps time forward and watches the effect begin, last and
 * end. Effects that change shared values, such as speed factors, punch multipliers and the attack
 * button, must give them back when they finish. The flags in skillState tell the tests when that
 * happens, though the heal clears its flags at once and goes on raising the health.
 */
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Hud.h"
#include "SkillFixture.h"

using game::Cat;
using game::SkillType;

namespace {

TEST_F(SkillFixture, TheSprintSpeedsTheFighterUpForItsTimeOnly) {
    Cat& cat = Bot({0, 0, 0}, SkillType::SPEED);
    cat.Ultimate();
    EXPECT_EQ(cat.motion.movementSpeedFactor, Gm().tuning.ultimateSpeedFactor);
    EXPECT_TRUE(cat.sprintParticle->IsPlaying());
    // The sprint is checked 0.1 seconds before its end and, after the next run of 0.2, 0.1 seconds
    // past it.
    Run(Gm().tuning.ultimateSpeedTime - 0.1f);
    EXPECT_EQ(cat.motion.movementSpeedFactor, Gm().tuning.ultimateSpeedFactor);
    Run(0.2f);
    EXPECT_EQ(cat.motion.movementSpeedFactor, 1.0f);
    EXPECT_FALSE(cat.skillState.isPlayingUltimate);
    // Emission is what must stop here; particles already in the air may live on a little longer.
    EXPECT_FALSE(cat.sprintParticle->IsEmitting());
}

// The sprint trail leaves the way the fighter faces on every frame it plays, in each sprint of a fighter's
// life and after it has been switched off and on again (a respawn), however long it lay idle between.
TEST_F(SkillFixture, TheSprintTrailTurnsWithTheFighterWheneverItPlays) {
    Cat& cat = Bot({0, 0, 0}, SkillType::SPEED);
    engine::SceneObject& trail = cat.sprintParticle->Object();
    // The angle carries on through all three sprints, so no sprint begins at a rotation the trail
    // may still have from earlier.
    float angle = 0;
    auto sprint = [&](const char* when) {
        // The skill is refilled and the flag cleared so that each sprint starts from the same
        // condition, whatever the one before left behind.
        Refill(cat);
        cat.skillState.isPlayingUltimate = false;
        cat.body->SetRotation(angle += 37);
        cat.Ultimate();
        // A failed ASSERT inside this lambda leaves only the lambda; the test itself goes on with
        // the next sprint.
        ASSERT_TRUE(cat.sprintParticle->IsPlaying()) << when;
        EXPECT_FLOAT_EQ(trail.Rotation(), cat.body->Rotation()) << when << ", as it starts";
        for (int frame = 0; cat.sprintParticle->IsPlaying(); ++frame) {
            // With a start at 37 degrees, the first frames expect 48 and then 59. A trail that is
            // one frame late would be 11 degrees off and fail.
            cat.body->SetRotation(angle += 11);  // the controller turns the body during the frame
            Frames(1);
            EXPECT_FLOAT_EQ(trail.Rotation(), cat.body->Rotation()) << when << ", frame " << frame;
        }
    };
    sprint("first sprint");
    Run(2);
    sprint("second sprint");
    cat.Object().SetActive(false);
    Frames(3);
    cat.Object().SetActive(true);
    cat.resetValues();
    // The skin is set again after the reset, so the last sprint does not depend on what
    // resetValues keeps.
    cat.equippedSkin = &Skin(SkillType::SPEED);
    Run(1);
    sprint("after a respawn");
}

// All amounts are in health slots and are multiplied by Slot() in the test.
struct HealCase {
    float slotsMissing;
    float maxSlots;
    float slotsAtEnd;
};

class HealEnd : public SkillFixture, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealEnd, HealsTwoSlotsCappedAtMaximum) {
    // Without this, natural recovery could add to the health and hide an error in the heal.
    NoRegeneration();
    Cat& cat = Bot({0, 0, 0}, SkillType::HEALTH);
    cat.vitals.maxHealth = GetParam().maxSlots * Slot();
    cat.vitals.health = cat.vitals.maxHealth - GetParam().slotsMissing * Slot();
    cat.Ultimate();
    EXPECT_FALSE(cat.skillState.isPlayingHealthAnim);  // both flags clear while the health still rises
    EXPECT_FALSE(cat.skillState.isPlayingUltimate);
    Run(0.4f);
    EXPECT_FLOAT_EQ(cat.vitals.health, GetParam().slotsAtEnd * Slot());
}

// Two slots are added up to the maximum. Missing 1.5 of 3 gives 1.5 + 2 = 3.5, cut to 3; missing 3
// of 5 gives 2 + 2 = 4; missing 0.25 of 3 gives 4.75, cut to 3.
INSTANTIATE_TEST_SUITE_P(Cases, HealEnd,
                         ::testing::Values(HealCase{1.5f, 3, 3}, HealCase{3, 5, 4}, HealCase{0.25f, 3, 3}));

TEST_F(SkillFixture, DamageDuringTheHealIsOverwrittenByIt) {
    NoRegeneration();
    Cat& cat = Bot({0, 0, 0}, SkillType::HEALTH);
    cat.vitals.health = cat.vitals.maxHealth - 2 * Slot();
    cat.Ultimate();
    Frames(3);
    // A slot lost three frames into the heal makes no difference at the end: the health still
    // reaches the maximum, because the heal moves towards a fixed target and does not add to the
    // current value.
    cat.vitals.health -= Slot();
    Run(0.4f);
    EXPECT_FLOAT_EQ(cat.vitals.health, cat.vitals.maxHealth);
}

TEST_F(SkillFixture, RagePunchesBackToBackWithAlternatingFists) {
    Cat& cat = Bot({0, 0, 0}, SkillType::RAGE);
    cat.Ultimate();
    EXPECT_EQ(cat.punch.punchAttackMultiplier, 0.25f);
    EXPECT_EQ(cat.punch.punchBreakMultiplier, 0.3f);
    // Ultimate may already have begun a punch, which the loop would miss because it counts only
    // changes from idle to attacking.
    int punches = cat.punch.isAttacking ? 1 : 0;
    int idleFrames = 0, longestIdle = 0;
    bool wasAttacking = cat.punch.isAttacking;
    game::HandSide side = cat.punch.handSide;
    int sideChanges = 0;
    while (cat.skillState.isRaging) {
        Frames(1);
        if (cat.punch.isAttacking && !wasAttacking) ++punches;
        // Idle frames count only while rage time is left, since the last punch may finish after it
        // and no other follows.
        if (cat.skills.SelfBuffs().RageTime() > 0) {
            idleFrames = cat.punch.isAttacking ? 0 : idleFrames + 1;
            longestIdle = std::max(longestIdle, idleFrames);
        }
        if (cat.punch.handSide != side) ++sideChanges, side = cat.punch.handSide;
        wasAttacking = cat.punch.isAttacking;
    }
    EXPECT_LE(longestIdle, 1);
    // At least one punch for every ten frames at 60 frames a second; a rage of 3 seconds, for
    // instance, would need 18.
    EXPECT_GE(punches, static_cast<int>(Gm().tuning.rageDuration * 60 / 10));
    // Between n punches there are n - 1 changes of fist, so fewer would mean that one fist struck
    // twice in a row.
    EXPECT_GE(sideChanges, punches - 1);
    EXPECT_EQ(cat.punch.punchAttackMultiplier, 1.0f);
    EXPECT_FALSE(cat.skillState.isPlayingUltimate);
}

TEST_F(SkillFixture, RageAndSpinDimThePlayersAttackButtonAndGiveItBack) {
    engine::SceneObject& button = Scene().CreateObject("attackButton");
    button.AddComponent<engine::ui::Image>();
    button.AddComponent<engine::ui::Button>();
    Gm().attackButton = &button;
    for (SkillType skill : {SkillType::RAGE, SkillType::SPIN}) {
        Cat& cat = Player({0, 0, 0}, skill);
        cat.Ultimate();
        // The button is checked one frame after each change, which gives the update a chance to
        // pass the fighter's state on to it.
        Frames(1);
        EXPECT_FLOAT_EQ(game::Hud::GetColor(&button).a, 0.3f);
        EXPECT_FALSE(game::Hud::Interactable(&button));
        ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isPlayingUltimate; }));
        Frames(1);
        EXPECT_FLOAT_EQ(game::Hud::GetColor(&button).a, 1.0f);
        EXPECT_TRUE(game::Hud::Interactable(&button));
        // The first player is switched off so that it no longer acts on the shared button while
        // the second one is tested.
        cat.Object().SetActive(false);
        game::PlayerController::Instance = nullptr;  // the next player's controller takes over
    }
}

TEST_F(SkillFixture, SpinningFistsHitTheSameRivalOnEveryNewContact) {
    Cat& spinner = Bot({0, 0, 0}, SkillType::SPIN);
    Cat& rival = Bot({1.8f, 0, 0}, SkillType::SPEED);
    MakeTough(rival);
    // A rival pushed away by the first hit would be out of reach, and the later contacts would
    // never come.
    HoldInPlace(rival);
    spinner.Ultimate();
    EXPECT_TRUE(spinner.punch.left.handCollider->Enabled());
    int hits = 0;
    float health = rival.vitals.health;
    while (spinner.skillState.isSpinning) {
        Frames(1);
        // Health is compared with the frame before, not with the start, so each separate drop
        // counts as one hit.
        if (rival.vitals.health < health) ++hits;
        health = rival.vitals.health;
    }
    EXPECT_GE(hits, 3);
    EXPECT_FALSE(spinner.punch.left.handCollider->Enabled());
    EXPECT_EQ(spinner.punch.left.handBone->LocalPosition(), spinner.punch.left.handStartLocalPosition);
}

TEST_F(SkillFixture, ASpinningRivalIsOnlyPushed) {
    Cat& spinner = Bot({0, 0, 0}, SkillType::SPIN);
    Cat& rival = Bot({1.8f, 0, 0}, SkillType::SPIN);
    // Setting the flag by hand makes the rival count as spinning without starting its own skill,
    // so only the first fighter's fists are in play.
    rival.skillState.isSpinning = true;
    const float health = rival.vitals.health;
    spinner.Ultimate();
    Run(0.5f);
    EXPECT_EQ(rival.vitals.health, health);
}

}  // namespace
