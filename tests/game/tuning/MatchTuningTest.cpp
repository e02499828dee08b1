/*
 * Checks how MatchTuning is read from JSON, and then that the values in the game's tuning.json fit
 * together. The MatchTuningTest cases take that file as a valid base, drop or replace fields in a
 * copy, and look at the parsed result or the error text. The GameTuningTest cases load the file
 * unchanged and compare its values with each other, so an edit to tuning.json alone can make them
 * fail. Field names tie the parts together: they are the JSON keys and must also appear in the
 * error messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/resources/Resources.h"
#include "game/tuning/MatchTuning.h"

using game::MatchTuning;
using game::TuningError;

namespace {

nlohmann::json TuningJson() {
    // EXPECT is used because ASSERT cannot return from a function that has a result. After a
    // failure the fallback "{}" still gives parse() something valid.
    auto text = engine::Resources::LoadText("tuning.json");
    EXPECT_TRUE(text.has_value());
    return nlohmann::json::parse(text.value_or("{}"));
}

std::string Without(const char* field) {
    auto j = TuningJson();
    // Erasing a key that is not there does nothing, so a misspelled name gives an accepted file
    // and an empty error, which the callers' checks report.
    j.erase(field);
    return j.dump();
}

std::string With(const char* field, nlohmann::json value) {
    auto j = TuningJson();
    j[field] = std::move(value);
    return j.dump();
}

// Gives an empty string when the text is accepted. Just TuningError is caught; an exception of
// another type escapes and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        MatchTuning::FromJson(text);
    } catch (const TuningError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(MatchTuningTest, TheTuningFileGivesEveryValueExplicitly) {
    auto j = TuningJson();
    // Checks the raw JSON and not the loaded result, because a field with a default would load
    // without complaint even if the file left it out.
    for (const MatchTuning::Field& f : MatchTuning::Fields()) EXPECT_TRUE(j.contains(f.name)) << f.name;
    std::set<std::string> names;
    // insert() reports false in second for a name already in the set, so two fields sharing a JSON
    // key are caught.
    for (const MatchTuning::Field& f : MatchTuning::Fields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
    EXPECT_NO_THROW(MatchTuning::Load());
}

TEST(MatchTuningTest, AMissingValueIsNamedInTheError) {
    for (const char* field : {"catMovementSpeed", "levels", "colorList", "dashDistance", "closeToastText"}) {
        std::string error = ErrorOf(Without(field));
        EXPECT_NE(error.find(field), std::string::npos) << field << ": " << error;
    }
}

TEST(MatchTuningTest, ValuesWithADefaultMayBeLeftOut) {
    auto j = TuningJson();
    for (const char* f : {"armorBodyColliderRadius", "armorColliderOffsetValues", "skinsNewIconPrefId", "flashSpeed"})
        j.erase(f);
    MatchTuning t = MatchTuning::FromJson(j.dump());
    EXPECT_FLOAT_EQ(t.armorBodyColliderRadius, 1.33f);
    EXPECT_EQ(t.armorColliderOffsetValues, (engine::Vec2{0, 0.17f}));
    EXPECT_EQ(t.skinsNewIconPrefId, "build9");
    EXPECT_FLOAT_EQ(t.flashSpeed, 4);
}

TEST(MatchTuningTest, MalformedValuesAreRefusedWithAClearError) {
    // One kind of mistake per entry: text for a number, a fraction for a whole count, one
    // component for a vector, five hex digits, an empty palette, a level limit of 0, and a number
    // for text. The nested braces under "levels" become an array holding one object, since
    // nlohmann reads a list of pairs that start with strings as an object.
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"catMovementSpeed", "fast"},
        {"catStartHealthSlot", 2.5},
        {"punchLeftEndLocalPosition", nlohmann::json::array({1})},
        {"colorList", nlohmann::json::array({"#12345"})},
        {"colorList", nlohmann::json::array()},
        {"levels", nlohmann::json::array({{{"limitScore", 0}, {"maxBodySize", 1}}})},
        {"closeToastText", 3},
    };
    for (const auto& [field, value] : cases) {
        std::string error = ErrorOf(With(field, value));
        EXPECT_NE(error.find(field), std::string::npos) << field << " " << value.dump() << ": " << error;
    }
    // Neither text has a field to blame, one being no JSON and the other an array at the top
    // level, so it is enough that a TuningError with a message comes out.
    EXPECT_FALSE(ErrorOf("not json").empty());
    EXPECT_FALSE(ErrorOf("[1, 2]").empty());
}

TEST(MatchTuningTest, ColoursReadAsHexOrAsComponents) {
    // Six hex digits and three components both leave alpha at 1; a fourth component sets it. The
    // values 0, 0.5 and 1 are exact in a float, so the colours can be compared with ==.
    MatchTuning t = MatchTuning::FromJson(With("colorList", nlohmann::json::array({"#ff0000", {0, 0.5, 1}, {1, 1, 1, 0.5}})));
    ASSERT_EQ(t.colorList.size(), 3u);
    EXPECT_EQ(t.colorList[0], (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(t.colorList[1], (engine::Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(t.colorList[2], (engine::Color{1, 1, 1, 0.5f}));
}

// The values of the game's tuning meet what the fighter rules need of them.
class GameTuningTest : public ::testing::Test {
protected:
    // Loaded anew for each test, as gtest constructs the fixture each time.
    MatchTuning t = MatchTuning::Load();
};

TEST_F(GameTuningTest, BodySizesStayLessThanFourUnitsApart) {
    EXPECT_GT(t.minBodySize, 0);
    EXPECT_GT(t.maxBodySize, t.minBodySize);
    // With a size difference d, a small victim hit by a big attacker gives a push divisor of 1 - d
    // / 4. A difference of 2 gives 0.5; at 4 it would be zero, and beyond that the push would
    // change direction.
    EXPECT_LT(t.maxBodySize - t.minBodySize, MatchTuning::kPushDivisorSizeLimit);
    // The push divisor (victim size - attacker size) * 0.25 + 1 stays above zero for any two fighters.
    EXPECT_GT((t.minBodySize - t.maxBodySize) * 0.25f + 1, 0);
}

TEST_F(GameTuningTest, BiggerFightersAreSlowerButNeverStopped) {
    // Speed is divided by this value, so it must be positive and grow with size. At the smallest
    // size it equals (7 * minBodySize - maxBodySize) / 5, which is above zero only while the
    // maximum is less than seven times the minimum.
    auto divisor = [&](float size) { return (size - (t.maxBodySize - t.minBodySize)) / 5 + t.minBodySize; };
    float previous = 0;
    // The small allowance keeps rounding from the repeated additions of 0.05 from skipping the
    // largest size.
    for (float size = t.minBodySize; size <= t.maxBodySize + 1e-4f; size += 0.05f) {
        EXPECT_GT(divisor(size), 0) << size;
        EXPECT_GT(divisor(size), previous) << size;
        previous = divisor(size);
    }
    EXPECT_GT(t.catMovementSpeed / divisor(t.maxBodySize), 0);
}

TEST_F(GameTuningTest, TheLevelTableGrowsTheBodyUpToItsMaximum) {
    ASSERT_FALSE(t.levels.empty());
    // Starting from minBodySize means that the first level may not shrink a fighter either. Equal
    // neighbours are allowed, so a level may leave the size as it is.
    float previous = t.minBodySize;
    for (const auto& level : t.levels) {
        EXPECT_GT(level.limitScore, 0);
        EXPECT_GE(level.maxBodySize, previous);
        EXPECT_LE(level.maxBodySize, t.maxBodySize);
        previous = level.maxBodySize;
    }
    // The last level has to reach the maximum exactly; otherwise levelling would stop short of the
    // largest size.
    EXPECT_FLOAT_EQ(t.levels.back().maxBodySize, t.maxBodySize);
}

TEST_F(GameTuningTest, HealthCountsWholeSlotsAndOneHitDoesNotKill) {
    EXPECT_GT(t.catMinHealth, 0);
    EXPECT_GT(t.catStartHealthSlot, 0);
    EXPECT_GE(t.catTakeDamageSlot, 1);
    // A hit must take fewer slots than a fighter starts with, so a fresh fighter has at least one
    // left after it.
    EXPECT_LT(t.catTakeDamageSlot, t.catStartHealthSlot);
    EXPECT_GE(t.catMaxHealth, t.catMinHealth);
    EXPECT_GT(t.healthRegenIdlePointPerSecond, 0);
    EXPECT_GT(t.healthRegenRunPointPerSecond, 0);
}

TEST_F(GameTuningTest, TheArenaLeavesRoomInsideTheSpawnInsets) {
    // An inset of 10 on both sides plus 20 units between them: each direction needs more than 40.
    EXPECT_GT(t.max_x_position - t.min_x_position, 2 * 10 + 20);
    EXPECT_GT(t.max_y_position - t.min_y_position, 2 * 10 + 20);
}

TEST_F(GameTuningTest, FistPathsFollowTheFistAxis) {
    // The fists' forward is -y: punch end points below the pull-back points.
    EXPECT_LT(t.punchLeftEndLocalPosition.y, t.leftHandPulloutLocalPosition.y);
    EXPECT_LT(t.punchRightEndLocalPosition.y, t.rightHandPulloutLocalPosition.y);
    EXPECT_LT(t.bigPunchLeftEndPosition.y, t.bigPunchLeftStartPosition.y);
    // Dash: wind-up above the pre-attack, pre-attack above full extension.
    EXPECT_GT(t.dashRightHandStartPosition.y, t.dashRightHandPreAttackPosition.y);
    EXPECT_GT(t.dashRightHandPreAttackPosition.y, t.dashRightHandLastPosition.y);
    EXPECT_GT(t.doublePunchRightHandStartPosition.y, t.doublePunchRightHandLastPosition.y);
    EXPECT_GT(t.dashAttackSecondPhaseEndFactor, 0);
    EXPECT_GT(t.doublePunchAttackSpeedStartFactor, 0);
}

TEST_F(GameTuningTest, SkillTimesAndMeterCountsArePositive) {
    EXPECT_GT(t.ultimateArmorTime, 0.6f);
    EXPECT_GT(t.bigPunchAnimTime, 0.1f);
    // A failure in this loop prints the value but not which field it came from.
    for (float v : {t.ultimateSpeedFactor, t.ultimateSpeedTime, t.spinSpeed, t.spinDuration, t.rageDuration,
                    t.invisibleAnimTime, t.dashDistance, t.dashStartTime, t.dashPreAttackTime,
                    t.dashAttackFirstPhaseTime, t.dashAttackSecondPhaseTime, t.dashFinishTime,
                    t.dashCameraDampingReverseTime, t.doublePunchStartTime, t.doublePunchAttackTime,
                    t.doublePunchFinishTime, t.bigPunchScaleConstant, t.groundAttackGrowScaleConstant,
                    t.groundAttackPunchGrowTime, t.punchAttackTime, t.punchBreakTime, t.initialComboTimer,
                    t.backButtonCooldown, t.cameraChangeTargetCooldown})
        EXPECT_GT(v, 0);
    // A loop over a braced list needs one element type, so the whole counts cannot share the list
    // of floats above.
    for (int count : {t.pieceCountForSpeedUltimate, t.pieceCountForHealthUltimate, t.pieceCountForSpinUltimate,
                      t.pieceCountForRageUltimate, t.pieceCountForDashUltimate, t.pieceCountForDoublePunchUltimate,
                      t.pieceCountForArmorUltimate, t.pieceCountForBigPunchUltimate,
                      t.pieceCountForInvisibleUltimate, t.pieceCountForGroundAttackUltimate})
        EXPECT_GT(count, 0);
}

TEST_F(GameTuningTest, ThePaletteHoldsAtLeastEightDistinctColours) {
    EXPECT_GE(t.colorList.size(), 8u);
    // Compares each colour with those before it, so each pair is tested once; eight colours make
    // 28 comparisons.
    for (size_t i = 0; i < t.colorList.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(t.colorList[i], t.colorList[j]) << i << " " << j;
    EXPECT_FALSE(t.closeToastText.empty());
}
