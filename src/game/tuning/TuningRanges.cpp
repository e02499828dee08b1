/*
 * Checks a filled MatchTuning against a table of allowed ranges and throws a TuningError at the
 * first value that breaks one. Check walks the same field list that the JSON reader uses, finds
 * each range by name and lets a Checker apply it according to the member's type. When the single
 * values have passed, a last step compares the pairs that must be in order. Texts have no range
 * and are skipped.
 */
#include "game/tuning/TuningRanges.h"

#include <cmath>
#include <map>
#include <sstream>
#include <variant>

#include "engine/core/Overloaded.h"
#include "game/tuning/MatchTuning.h"

namespace game {
namespace {

using Range = TuningRanges::Range;

constexpr Range kWorld{-10000, 10000};       // arena bounds and every local position
constexpr Range kSeconds{0, 600};            // durations and cooldowns
// The lower limit is above 0, so a size, scale or radius of zero is refused.
constexpr Range kSize{0.05, 100};            // body sizes, scales and collider radii
constexpr Range kFactor{0, 100};             // speed factors, damping
constexpr Range kPieces{1, 100000};          // pieces that fill a meter

// Built on the first call and kept for the rest of the run. The transparent std::less<> lets For
// search with a string_view without creating a string. For a vector member the range holds for
// each component; for "levels" and "colorList" it limits the number of entries, not their
// contents.
const std::map<std::string, Range, std::less<>>& Table() {
    static const std::map<std::string, Range, std::less<>> table = {
        {"min_x_position", kWorld}, {"max_x_position", kWorld}, {"min_y_position", kWorld}, {"max_y_position", kWorld},
        {"minBodySize", kSize}, {"maxBodySize", kSize},
        {"catMovementSpeed", {0, 1000}},
        {"catMinHealth", {1, 1e6}}, {"catMaxHealth", {1, 1e6}},
        {"catStartHealthSlot", {1, 100}}, {"catTakeDamageSlot", {0, 100}},
        {"rotationSpeedRatio", {0, 1000}}, {"headTurnAngle", {-360, 360}}, {"pushEffectConstant", {0, 1000}},
        {"changeColorTime", kSeconds},
        {"healthRegenIdlePointPerSecond", {0, 1e6}}, {"healthRegenRunPointPerSecond", {0, 1e6}},
        {"punchAttackTime", {0.001, 60}}, {"punchBreakTime", {0, 60}},
        {"leftHandPulloutLocalPosition", kWorld}, {"rightHandPulloutLocalPosition", kWorld},
        {"leftHandStartAttackPosition", kWorld}, {"rightHandStartAttackPosition", kWorld},
        {"punchLeftEndLocalPosition", kWorld}, {"punchRightEndLocalPosition", kWorld},
        {"initialComboTimer", kSeconds}, {"comboTextFadeInTime", kSeconds},
        {"minComboHeight", {0, 10000}}, {"maxComboHeight", {0, 10000}}, {"comboTextShakeTime", kSeconds},
        {"levels", {1, 1000}},
        {"ultimateSpeedFactor", kFactor}, {"ultimateSpeedTime", kSeconds}, {"ultimateArmorTime", kSeconds},
        {"spinSpeed", {-100000, 100000}}, {"spinDuration", kSeconds}, {"rageDuration", kSeconds},
        {"dashRightHandStartPosition", kWorld}, {"dashLeftHandStartPosition", kWorld},
        {"dashHeadStartRotation", {-360, 360}},
        {"dashRightHandPreAttackPosition", kWorld}, {"dashRightHandLastPosition", kWorld},
        {"dashDistance", {0, 1000}},
        {"dashStartTime", kSeconds}, {"dashPreAttackTime", kSeconds}, {"dashAttackFirstPhaseTime", kSeconds},
        {"dashAttackSecondPhaseTime", kSeconds}, {"dashFinishTime", kSeconds},
        {"dashAttackSecondPhaseEndFactor", {0, 1}},
        {"dashRightHandColliderRadius", kSize}, {"dashRightHandColliderOffset", kWorld},
        {"dashCameraDamping", kFactor}, {"dashCameraDampingReverseTime", kSeconds},
        {"doublePunchRightHandStartPosition", kWorld}, {"doublePunchLeftHandStartPosition", kWorld},
        {"doublePunchRightHandLastPosition", kWorld}, {"doublePunchLeftHandLastPosition", kWorld},
        {"doublePunchStartTime", kSeconds}, {"doublePunchAttackTime", kSeconds}, {"doublePunchFinishTime", kSeconds},
        {"doublePunchAttackSpeedStartFactor", kFactor},
        {"doublePunchColliderRadius", kSize}, {"doublePunchColliderOffset", kWorld},
        {"bigPunchScaleConstant", kSize},
        {"bigPunchLeftStartPosition", kWorld}, {"bigPunchRightStartPosition", kWorld},
        {"bigPunchLeftEndPosition", kWorld}, {"bigPunchRightEndPosition", kWorld},
        {"bigPunchAnimTime", kSeconds},
        {"invisibleAnimTime", kSeconds},
        {"groundAttackGrowScaleConstant", kSize}, {"groundAttackPunchGrowTime", kSeconds},
        {"groundAttackLeftHandPos", kWorld}, {"groundAttackRightHandPos", kWorld},
        {"armorBodyColliderRadius", kSize}, {"armorColliderOffsetValues", kWorld},
        {"pieceCountForSpeedUltimate", kPieces}, {"pieceCountForHealthUltimate", kPieces},
        {"pieceCountForSpinUltimate", kPieces}, {"pieceCountForRageUltimate", kPieces},
        {"pieceCountForDashUltimate", kPieces}, {"pieceCountForDoublePunchUltimate", kPieces},
        {"pieceCountForArmorUltimate", kPieces}, {"pieceCountForBigPunchUltimate", kPieces},
        {"pieceCountForInvisibleUltimate", kPieces}, {"pieceCountForGroundAttackUltimate", kPieces},
        {"colorList", {1, 1000}},
        {"cameraChangeTargetCooldown", kSeconds}, {"cameraFirstPosition", kWorld},
        {"backButtonCooldown", kSeconds},
        {"flashSpeed", {0.01, 1000}},
    };
    return table;
}

// Stream formatting keeps messages short: 0.05 prints as 0.05, where std::to_string would give
// 0.050000. It shows six significant digits, so 1000000 appears as 1e+06.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Keeps references to the tuning and the source name, so it must not outlive the Check call that
// creates it. Its methods return silently when a rule holds and throw otherwise.
class Checker {
public:
    Checker(const MatchTuning& tuning, const std::string& source) : tuning_(tuning), source_(source) {}

    // Both limits are inclusive, and NaN or infinity is refused. A minBodySize of 0.01 ends in the
    // message "minBodySize" is 0.01, allowed 0.05 to 100. Floats, ints and list sizes all arrive
    // here as double, so one comparison serves them all.
    void Value(const std::string& key, double value, Range range) const {
        if (std::isfinite(value) && value >= range.min && value <= range.max) return;
        throw TuningError(source_ + ": \"" + key + "\" is " + Number(value) + ", allowed " + Number(range.min) +
                          " to " + Number(range.max));
    }
    // With orEqual, two equal values pass: catMinHealth and catMaxHealth may both be 100, but
    // minBodySize and maxBodySize may not both be 1.
    void Below(const char* low, double lowValue, const char* high, double highValue, bool orEqual) const {
        if (lowValue < highValue || (orEqual && lowValue == highValue)) return;
        throw TuningError(source_ + ": \"" + low + "\" (" + Number(lowValue) + ") must be below " +
                          (orEqual ? "or equal to " : "") + "\"" + high + "\" (" + Number(highValue) + ")");
    }
    // The range is dereferenced without a test, so the field's name must be in the table; Check
    // makes sure of that before calling. The lambda is chosen by the member's type, and a type
    // without one does not compile.
    void Field(const MatchTuning::Field& field) const {
        const auto range = TuningRanges::For(field.name);
        const std::string key = field.name;
        std::visit(engine::Overloaded{
                       [&](float MatchTuning::*m) { Value(key, tuning_.*m, *range); },
                       [&](int MatchTuning::*m) { Value(key, tuning_.*m, *range); },
                       [&](engine::Vec2 MatchTuning::*m) {
                           // The component's index goes into the key, so a message points at the
                           // exact number, for example "groundAttackLeftHandPos[1]" for y.
                           Value(key + "[0]", (tuning_.*m).x, *range);
                           Value(key + "[1]", (tuning_.*m).y, *range);
                       },
                       [&](engine::Vec3 MatchTuning::*m) {
                           Value(key + "[0]", (tuning_.*m).x, *range);
                           Value(key + "[1]", (tuning_.*m).y, *range);
                           Value(key + "[2]", (tuning_.*m).z, *range);
                       },
                       [&](std::string MatchTuning::*) {},
                       [&](std::vector<Level> MatchTuning::*m) { Levels(key, tuning_.*m, *range); },
                       [&](std::vector<engine::Color> MatchTuning::*m) {
                           // Only the number of colours is limited; their components are not
                           // compared with a range.
                           Value(key + " count", static_cast<double>((tuning_.*m).size()), *range);
                       },
                   },
                   field.member);
    }
    // The count range comes from the table, while each row's body size is held to kSize. Body
    // sizes need not grow from row to row.
    void Levels(const std::string& key, const std::vector<Level>& levels, Range count) const {
        Value(key + " count", static_cast<double>(levels.size()), count);
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string row = key + "[" + std::to_string(i) + "]";
            Value(row + ".maxBodySize", levels[i].maxBodySize, kSize);
            // Scores must rise strictly: 100, 250, 250 fails at levels[2]. The first row has no
            // predecessor, and the i > 0 test keeps the index from going below zero. That the
            // first score is above 0 is enforced when the JSON is read.
            if (i > 0 && levels[i].limitScore <= levels[i - 1].limitScore)
                throw TuningError(source_ + ": \"" + row + ".limitScore\" (" + std::to_string(levels[i].limitScore) +
                                  ") must be above the level before it (" + std::to_string(levels[i - 1].limitScore) +
                                  ")");
        }
    }
    // Covers what a range for one value cannot express: both arena limits may be valid alone and
    // still be swapped. Arena and body limits must differ, while health and combo height may have
    // equal ends.
    void Rules() const {
        Below("min_x_position", tuning_.min_x_position, "max_x_position", tuning_.max_x_position, false);
        Below("min_y_position", tuning_.min_y_position, "max_y_position", tuning_.max_y_position, false);
        Below("minBodySize", tuning_.minBodySize, "maxBodySize", tuning_.maxBodySize, false);
        Below("catMinHealth", tuning_.catMinHealth, "catMaxHealth", tuning_.catMaxHealth, true);
        Below("minComboHeight", tuning_.minComboHeight, "maxComboHeight", tuning_.maxComboHeight, true);
    }

private:
    const MatchTuning& tuning_;
    const std::string& source_;
};

}  // namespace

// Returns a copy of the range, or nullopt for a name without an entry, which lets Check tell an
// unlisted field from a listed one.
std::optional<Range> TuningRanges::For(std::string_view key) {
    const auto& table = Table();
    if (auto it = table.find(key); it != table.end()) return it->second;
    return std::nullopt;
}

void TuningRanges::Check(const MatchTuning& tuning, const std::string& source) {
    const Checker checker(tuning, source);
    for (const MatchTuning::Field& field : MatchTuning::Fields()) {
        // Must precede the lookup below, because text fields such as closeToastText have no table
        // entry and would be rejected there.
        if (std::holds_alternative<std::string MatchTuning::*>(field.member)) continue;
        // Guards the table against falling behind the field list: a number, vector or list added
        // there without a range makes every check fail with its name.
        if (!For(field.name)) throw TuningError(source + ": \"" + field.name + "\" has no documented range");
        checker.Field(field);
    }
    // Runs last, so an order error is reported only for values that are each within their own
    // range.
    checker.Rules();
}

}  // namespace game
