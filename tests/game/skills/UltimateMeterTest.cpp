/*
 * Covers the rules around firing an ultimate: how eaten pieces fill the meter, how many each skill
 * needs, and when a press is accepted or refused. A table crosses every listed skill with seven
 * situations and compares both CanFire and the effects of Ultimate with it. The remaining tests
 * follow the state a firing leaves behind and the ways a skill can fire again. A refused press
 * must leave the meter untouched, so that the same charge can be used later.
 */
#include <array>
#include <string>

#include "game/skins/SkinCatalog.h"
#include "SkillFixture.h"

using game::Cat;
using game::SkillType;

namespace {

struct MeterCase {
    // The skill's nominal count as the tuning gives it, not the number that must really be eaten.
    int pieceCount;
    int piecesToFill;
};

class MeterFilling : public SkillFixture, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterFilling, FillsAnEmptyMeterWithHalfTheCountRoundedUp) {
    Cat& cat = Bot({0, 0, 0}, SkillType::SPEED);
    cat.skillState.pieceCountForUltimate = GetParam().pieceCount;
    cat.skillState.ultimateValue = 0;
    cat.skillState.canUseUltimate = false;
    int eaten = 0;
    // The limit of 100 turns a meter that never fills into a failed count instead of an endless
    // loop.
    while (!cat.skillState.canUseUltimate && eaten < 100) {
        cat.GainUltimateValue();
        ++eaten;
    }
    EXPECT_EQ(eaten, GetParam().piecesToFill);
    // Exact equality matters: the last piece must leave the meter at 1, even when the steps do not
    // add up evenly.
    EXPECT_EQ(cat.skillState.ultimateValue, 1.0f);
}

// Half of 10 is 5, and half of 7 is 3.5, rounded up to 4. A count of 0 still takes one piece, so a
// zero in the tuning neither divides by zero nor fills the meter for free.
INSTANTIATE_TEST_SUITE_P(Counts, MeterFilling,
                         ::testing::Values(MeterCase{10, 5}, MeterCase{7, 4}, MeterCase{1, 1}, MeterCase{0, 1}));

TEST_F(SkillFixture, EverySkillTakesItsPieceCountFromTheTuning) {
    Cat& cat = Bot({0, 0, 0}, SkillType::SPEED);
    // The last entry casts 42, a value that is no listed skill, and expects the sprint's count.
    const std::pair<SkillType, int> cases[] = {
        {SkillType::SPEED, Gm().tuning.pieceCountForSpeedUltimate},
        {SkillType::HEALTH, Gm().tuning.pieceCountForHealthUltimate},
        {SkillType::SPIN, Gm().tuning.pieceCountForSpinUltimate},
        {SkillType::RAGE, Gm().tuning.pieceCountForRageUltimate},
        {SkillType::DASH, Gm().tuning.pieceCountForDashUltimate},
        {SkillType::DOUBLE_PUNCH, Gm().tuning.pieceCountForDoublePunchUltimate},
        {SkillType::ARMOR, Gm().tuning.pieceCountForArmorUltimate},
        {SkillType::MEGA_PUNCH, Gm().tuning.pieceCountForBigPunchUltimate},
        {SkillType::INVISIBLE, Gm().tuning.pieceCountForInvisibleUltimate},
        {SkillType::GROUND_ATTACK, Gm().tuning.pieceCountForGroundAttackUltimate},
        {static_cast<SkillType>(42), Gm().tuning.pieceCountForSpeedUltimate},
    };
    for (auto [skill, count] : cases) {
        // Swapping the skin is enough, because the count is looked up from the equipped skin on
        // each call.
        cat.equippedSkin = &Skin(skill);
        EXPECT_EQ(cat.PieceCountForSkill(), count) << static_cast<int>(skill);
    }
}

// ---- entry guards ----

enum class Situation { Ready, Punching, FullHealth, OwnFlagSet, OtherSkillRunning, Dead, MeterEmpty };

struct GuardCase {
    SkillType skill;
    Situation situation;
    // Expected answer of the guard, and so whether the press changes anything.
    bool fires;
};

std::string Name(const ::testing::TestParamInfo<GuardCase>& info) {
    // Indexed by the numeric value of Situation, so the order must match the enum. Skill and
    // situation together make each name unique, which GoogleTest requires.
    static const char* situations[] = {"Ready", "Punching", "FullHealth", "OwnFlagSet", "OtherSkillRunning", "Dead",
                                       "MeterEmpty"};
    return std::string(game::SkinCatalog::SkillTypeName(info.param.skill)) + "_" +
           situations[static_cast<int>(info.param.situation)];
}

// Returns a pointer into the cat's own state, so a test can set the flag of a running skill
// without firing it. The sprint has no such flag and gets null.
bool* OwnFlag(Cat& cat, SkillType skill) {
    switch (skill) {
        case SkillType::HEALTH:
            return &cat.skillState.isPlayingHealthAnim;
        case SkillType::SPIN:
            return &cat.skillState.isSpinning;
        case SkillType::RAGE:
            return &cat.skillState.isRaging;
        case SkillType::DASH:
            return &cat.skillState.isInDashUltimate;
        case SkillType::DOUBLE_PUNCH:
            return &cat.skillState.isInDoublePunchUltimate;
        case SkillType::ARMOR:
            return &cat.skillState.hasArmor;
        case SkillType::MEGA_PUNCH:
            return &cat.skillState.hasBigPunch;
        case SkillType::INVISIBLE:
            return &cat.skillState.isInvisible;
        case SkillType::GROUND_ATTACK:
            return &cat.skillState.isPlayingGroundAttack;
        default: return nullptr;
    }
}

class EntryGuard : public SkillFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(EntryGuard, DecidesWhetherTheSkillFires) {
    const GuardCase& c = GetParam();
    Cat& cat = Bot({0, 0, 0}, c.skill);
    cat.vitals.health = cat.vitals.maxHealth - Slot();  // hurt, so the heal is offered
    switch (c.situation) {
        case Situation::Ready: break;
        case Situation::Punching:
            cat.punch.isAttacking = true;
            break;
        case Situation::FullHealth:
            cat.vitals.health = cat.vitals.maxHealth;
            break;
        case Situation::OwnFlagSet:
            // For the sprint nothing is set, so its case is the same as Ready and expects to fire.
            if (bool* flag = OwnFlag(cat, c.skill)) *flag = true;
            break;
        case Situation::OtherSkillRunning:
            // Only the shared flag is set, without the skill's own one, as if a different skill
            // were in progress.
            cat.skillState.isPlayingUltimate = true;
            break;
        case Situation::Dead:
            cat.vitals.isDead = true;
            break;
        case Situation::MeterEmpty:
            cat.skillState.ultimateValue = 0.5f;
            cat.skillState.canUseUltimate = false;
            break;
    }
    // Read after the situation is set up, so a refused press is compared with 0.5 in the
    // MeterEmpty case and with the full meter elsewhere.
    const float meterBefore = cat.skillState.ultimateValue;
    // Must be asked before Ultimate, because firing empties the meter and would change the answer.
    EXPECT_EQ(cat.skills.CanFire(c.skill), c.fires);
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateClickCount, c.fires ? 1 : 0);
    EXPECT_EQ(cat.skillState.ultimateValue, c.fires ? 0.0f : meterBefore);
    // The charge is gone after a firing and was never there with MeterEmpty; any other refusal
    // must keep it.
    EXPECT_EQ(cat.skillState.canUseUltimate, !c.fires && c.situation != Situation::MeterEmpty);
    // The statistics hear of the firing through the scene's events, so this also checks that a
    // refused press announces nothing.
    EXPECT_EQ(stats_->ultimates[static_cast<size_t>(c.skill)], c.fires ? 1 : 0);
}

// Columns follow the order of Situation, as the inner loop casts the column index to it; a new
// situation needs a column in every row, a wider array and a higher loop limit. The 10 rows give
// 70 cases. Only ARMOR fires in the middle of a punch, and only HEALTH is refused at full health.
std::vector<GuardCase> GuardTable() {
    using S = Situation;
    // Ready, punching, full health, own flag set, another skill running, dead, meter empty.
    const std::pair<SkillType, std::array<bool, 7>> rows[] = {
        {SkillType::SPEED, {true, false, true, true, false, false, false}},
        {SkillType::HEALTH, {true, false, false, true, false, false, false}},
        {SkillType::SPIN, {true, false, true, false, true, false, false}},
        {SkillType::RAGE, {true, false, true, false, true, false, false}},
        {SkillType::DASH, {true, false, true, true, false, false, false}},
        {SkillType::DOUBLE_PUNCH, {true, false, true, true, false, false, false}},
        {SkillType::ARMOR, {true, true, true, false, false, false, false}},
        {SkillType::MEGA_PUNCH, {true, false, true, true, true, false, false}},
        {SkillType::INVISIBLE, {true, false, true, true, true, false, false}},
        {SkillType::GROUND_ATTACK, {true, false, true, true, true, false, false}},
    };
    std::vector<GuardCase> cases;
    for (const auto& [skill, fires] : rows)
        for (int s = 0; s < 7; ++s) cases.push_back({skill, static_cast<S>(s), fires[static_cast<size_t>(s)]});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, EntryGuard, ::testing::ValuesIn(GuardTable()), Name);

// ---- dispatch and the common entry steps ----

TEST_F(SkillFixture, FiringEmptiesTheMeterAndMarksTheSkillAsRunning) {
    Cat& cat = Bot({0, 0, 0}, SkillType::RAGE);
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateValue, 0.0f);
    EXPECT_FALSE(cat.skillState.canUseUltimate);
    EXPECT_TRUE(cat.skillState.isPlayingUltimate);
    EXPECT_TRUE(cat.skillState.isRaging);
    EXPECT_EQ(cat.skillState.ultimateClickCount, 1);
}

// Settle resets the fighter's values, and that reset leaves a full meter, so no eating is needed
// before the first press.
TEST_F(SkillFixture, AFreshFighterCanFireAtOnce) {
    Cat& cat = Bot({0, 0, 0}, SkillType::SPEED);
    EXPECT_TRUE(cat.skillState.canUseUltimate);
    EXPECT_EQ(cat.skillState.ultimateValue, 1.0f);
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateClickCount, 1);
}

TEST_F(SkillFixture, AnUnknownSkillFiresTheSprint) {
    Cat& cat = Bot({0, 0, 0}, static_cast<SkillType>(42));
    cat.Ultimate();
    EXPECT_EQ(cat.motion.movementSpeedFactor, Gm().tuning.ultimateSpeedFactor);
    // The firing is counted under SPEED and not under 42, which also keeps the index inside the
    // statistics array.
    EXPECT_EQ(stats_->ultimates[static_cast<size_t>(SkillType::SPEED)], 1);
}

TEST_F(SkillFixture, EatingDuringALongSkillRefillsTheMeterAndTheGuardDecidesWhenItFiresAgain) {
    Cat& mega = Bot({0, 0, 0}, SkillType::MEGA_PUNCH);
    // Placed 20 units away so that the two fighters do not hit each other while their skills run.
    Cat& rage = Bot({20, 0, 0}, SkillType::RAGE);
    for (Cat* cat : {&mega, &rage}) {
        // With a count of 2 a single piece fills the meter again.
        cat->skillState.pieceCountForUltimate = 2;
        cat->Ultimate();
    }
    Frames(2);
    for (Cat* cat : {&mega, &rage}) cat->GainUltimateValue();
    mega.Ultimate();
    // The mega punch is not blocked by its own flag, so it fires again while still running. Rage
    // is blocked by its flag, and its refilled meter stays full.
    EXPECT_EQ(mega.skillState.ultimateClickCount, 2);
    rage.punch.isAttacking = false;  // between two of its own punches
    rage.Ultimate();
    EXPECT_EQ(rage.skillState.ultimateClickCount, 1);
    EXPECT_TRUE(rage.skillState.canUseUltimate);
}

TEST_F(SkillFixture, TheHealAtFullHealthIsRefusedAndTheSamePressFiresOnceHurt) {
    Cat& cat = Bot({0, 0, 0}, SkillType::HEALTH);
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateClickCount, 0);
    EXPECT_TRUE(cat.skillState.canUseUltimate);
    // One slot of missing health is enough for the heal to be accepted, and the meter kept from
    // the refused press pays for it.
    cat.vitals.health -= Slot();
    cat.Ultimate();
    EXPECT_EQ(cat.skillState.ultimateClickCount, 1);
}

}  // namespace
