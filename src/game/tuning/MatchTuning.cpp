/*
 * Turns a JSON text into a checked MatchTuning, driven by one table that pairs each key with a
 * pointer to the member it fills. Load fetches the text and passes it to FromJson, which parses
 * it, walks the table and lets a visitor pick the reader that fits the member's type. Readers
 * throw without knowing the source, and FromJson adds it to the message. Absent values are
 * gathered and reported together, and only a complete tuning goes on to the range check.
 */
#include "game/tuning/MatchTuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/tuning/TuningRanges.h"

namespace game {

namespace {

using json = nlohmann::json;
using T = MatchTuning;

// The member's own name becomes the JSON key, so renaming a member also renames the key the tuning
// file must use.
#define TUNING(name) T::Field{#name, &T::name}
// The trailing true lets the file leave the value out; the member then keeps the initializer from
// the struct.
#define TUNING_DEFAULT(name) T::Field{#name, &T::name, true}

// A member that is not listed here is never read from the file. The order decides which malformed
// value is reported first and how missing names are listed. A new entry that is not a text also
// needs a range in TuningRanges, or loading fails.
const std::array kFields = {
    TUNING(min_x_position), TUNING(max_x_position), TUNING(min_y_position), TUNING(max_y_position),
    TUNING(minBodySize), TUNING(maxBodySize), TUNING(catMovementSpeed), TUNING(catMinHealth),
    TUNING(catMaxHealth), TUNING(catStartHealthSlot), TUNING(catTakeDamageSlot), TUNING(rotationSpeedRatio),
    TUNING(headTurnAngle), TUNING(pushEffectConstant), TUNING(changeColorTime),
    TUNING(healthRegenIdlePointPerSecond), TUNING(healthRegenRunPointPerSecond),
    TUNING(punchAttackTime), TUNING(punchBreakTime), TUNING(leftHandPulloutLocalPosition),
    TUNING(rightHandPulloutLocalPosition), TUNING(leftHandStartAttackPosition),
    TUNING(rightHandStartAttackPosition), TUNING(punchLeftEndLocalPosition), TUNING(punchRightEndLocalPosition),
    TUNING(initialComboTimer), TUNING(comboTextFadeInTime), TUNING(minComboHeight), TUNING(maxComboHeight),
    TUNING(comboTextShakeTime),
    TUNING(levels),
    TUNING(ultimateSpeedFactor), TUNING(ultimateSpeedTime), TUNING(ultimateArmorTime), TUNING(spinSpeed),
    TUNING(spinDuration), TUNING(rageDuration),
    TUNING(dashRightHandStartPosition), TUNING(dashLeftHandStartPosition), TUNING(dashHeadStartRotation),
    TUNING(dashRightHandPreAttackPosition), TUNING(dashRightHandLastPosition), TUNING(dashDistance),
    TUNING(dashStartTime), TUNING(dashPreAttackTime), TUNING(dashAttackFirstPhaseTime),
    TUNING(dashAttackSecondPhaseTime), TUNING(dashFinishTime), TUNING(dashAttackSecondPhaseEndFactor),
    TUNING(dashRightHandColliderRadius), TUNING(dashRightHandColliderOffset), TUNING(dashCameraDamping),
    TUNING(dashCameraDampingReverseTime),
    TUNING(doublePunchRightHandStartPosition), TUNING(doublePunchLeftHandStartPosition),
    TUNING(doublePunchRightHandLastPosition), TUNING(doublePunchLeftHandLastPosition),
    TUNING(doublePunchStartTime), TUNING(doublePunchAttackTime), TUNING(doublePunchFinishTime),
    TUNING(doublePunchAttackSpeedStartFactor), TUNING(doublePunchColliderRadius),
    TUNING(doublePunchColliderOffset),
    TUNING(bigPunchScaleConstant), TUNING(bigPunchLeftStartPosition), TUNING(bigPunchRightStartPosition),
    TUNING(bigPunchLeftEndPosition), TUNING(bigPunchRightEndPosition), TUNING(bigPunchAnimTime),
    TUNING(invisibleAnimTime),
    TUNING(groundAttackGrowScaleConstant), TUNING(groundAttackPunchGrowTime), TUNING(groundAttackLeftHandPos),
    TUNING(groundAttackRightHandPos),
    TUNING_DEFAULT(armorBodyColliderRadius), TUNING_DEFAULT(armorColliderOffsetValues),
    TUNING(pieceCountForSpeedUltimate), TUNING(pieceCountForHealthUltimate), TUNING(pieceCountForSpinUltimate),
    TUNING(pieceCountForRageUltimate), TUNING(pieceCountForDashUltimate),
    TUNING(pieceCountForDoublePunchUltimate), TUNING(pieceCountForArmorUltimate),
    TUNING(pieceCountForBigPunchUltimate), TUNING(pieceCountForInvisibleUltimate),
    TUNING(pieceCountForGroundAttackUltimate),
    TUNING(colorList),
    TUNING(cameraChangeTargetCooldown), TUNING(cameraFirstPosition),
    TUNING(backButtonCooldown), TUNING(closeToastText),
    TUNING_DEFAULT(skinsNewIconPrefId), TUNING_DEFAULT(flashSpeed),
};

#undef TUNING
#undef TUNING_DEFAULT

// Names only the field; FromJson catches the error and puts the source in front.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw TuningError("tuning value \"" + field + "\" " + what);
}

// Reads through double so that a number too large for a float, such as 1e39, is refused before the
// narrowing cast. Whole numbers are accepted too: 3 becomes 3.0.
float ReadFloat(const json& v, const std::string& field) {
    if (!v.is_number()) Fail(field, "must be a number");
    const double value = v.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) Fail(field, "is out of range");
    return static_cast<float>(value);
}

// A number written with a fraction or exponent is refused even if its value is whole: 5 passes,
// 5.0 does not.
int ReadInt(const json& v, const std::string& field) {
    if (!v.is_number_integer()) Fail(field, "must be a whole number");
    // The parser keeps non-negative integers as unsigned, so they are compared as unsigned. Read
    // as signed, 18446744073709551615 would turn into -1 and pass; here it exceeds 2147483647 and
    // fails.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()}
                               : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<std::int64_t>() > std::numeric_limits<int>::max())
        Fail(field, "is out of range");
    return static_cast<int>(v.get<std::int64_t>());
}

// "line L, column C" of a byte offset into the text (both counted from 1).
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The count limits are inclusive, and callers index the result relying on minCount. One bad
// element fails the whole list under the field's name.
std::vector<float> ReadNumbers(const json& v, const std::string& field, size_t minCount, size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        Fail(field, "must be a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers");
    std::vector<float> out;
    for (const auto& n : v) out.push_back(ReadFloat(n, field));
    return out;
}

engine::Vec2 ReadVec2(const json& v, const std::string& field) {
    auto n = ReadNumbers(v, field, 2, 2);
    return {n[0], n[1]};
}

// The third number may be left out and is then 0: [1, 2] gives (1, 2, 0).
engine::Vec3 ReadVec3(const json& v, const std::string& field) {
    auto n = ReadNumbers(v, field, 2, 3);
    return {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}

// The length is tested first, so s[0] exists; the digit search starts at 1 to step over the '#'.
bool IsHexColor(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    return s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// Accepts a hex text or a list of 3 or 4 numbers, with alpha 1 when the fourth is absent. The text
// is checked before FromHex so that a bad one is reported with its field name.
engine::Color ReadColor(const json& v, const std::string& field) {
    if (v.is_string()) {
        auto s = v.get<std::string>();
        if (!IsHexColor(s)) Fail(field, "has a colour \"" + s + "\" that is not #rrggbb or #rrggbbaa");
        return engine::Color::FromHex(s.c_str());
    }
    auto n = ReadNumbers(v, field, 3, 4);
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

std::vector<Level> ReadLevels(const json& v, const std::string& field) {
    if (!v.is_array() || v.empty()) Fail(field, "must be a non-empty list of levels");
    std::vector<Level> out;
    for (const auto& row : v) {
        // Both keys must be known to exist before the row is indexed below, because indexing a
        // const JSON object with an absent key is undefined.
        if (!row.is_object() || !row.contains("limitScore") || !row.contains("maxBodySize"))
            Fail(field, "needs limitScore and maxBodySize in every level");
        Level level;
        // The name is optional but must be a text. Without this test, value() would throw the JSON
        // library's own type error, which the TuningError handler in FromJson does not catch.
        if (row.contains("levelName") && !row["levelName"].is_string()) Fail(field, "has a levelName that is not a text");
        level.levelName = row.value("levelName", std::string{});
        level.limitScore = ReadInt(row["limitScore"], field + ".limitScore");
        level.maxBodySize = ReadFloat(row["maxBodySize"], field + ".maxBodySize");
        // Only the sign is judged here; that the scores rise from row to row is checked later by
        // TuningRanges.
        if (level.limitScore <= 0) Fail(field, "needs a limitScore above 0 in every level");
        out.push_back(level);
    }
    return out;
}

std::vector<engine::Color> ReadColors(const json& v, const std::string& field) {
    if (!v.is_array() || v.empty()) Fail(field, "must be a non-empty list of colours");
    std::vector<engine::Color> out;
    for (const auto& c : v) out.push_back(ReadColor(c, field));
    return out;
}

// Visitor for Field::member: the type of the member pointer selects the overload, so a new type in
// the variant does not compile until it gets one here. It holds references and is meant for a
// single visit.
struct Reader {
    MatchTuning& tuning;
    const json& value;
    std::string field;
    void operator()(float T::*m) const { tuning.*m = ReadFloat(value, field); }
    void operator()(int T::*m) const { tuning.*m = ReadInt(value, field); }
    void operator()(engine::Vec2 T::*m) const { tuning.*m = ReadVec2(value, field); }
    void operator()(engine::Vec3 T::*m) const { tuning.*m = ReadVec3(value, field); }
    void operator()(std::string T::*m) const {
        if (!value.is_string()) Fail(field, "must be a text");
        tuning.*m = value.get<std::string>();
    }
    void operator()(std::vector<Level> T::*m) const { tuning.*m = ReadLevels(value, field); }
    void operator()(std::vector<engine::Color> T::*m) const { tuning.*m = ReadColors(value, field); }
};

}  // namespace

std::span<const MatchTuning::Field> MatchTuning::Fields() { return kFields; }

MatchTuning MatchTuning::FromJson(std::string_view text, const std::string& source) {
    json root;
    try {
        // A parse error carries a byte position and is caught first, since the general JSON
        // exception is its base class and would otherwise take it.
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        // The offset is that of the byte that broke the text (1-based); its place is where reading stopped.
        const std::size_t at = error.byte > 0 ? error.byte - 1 : 0;
        throw TuningError(source + ": broken JSON at " + LineAndColumn(text, at) + ": " + error.what());
    } catch (const json::exception& error) {  // a number no type can hold, ...
        throw TuningError(source + ": broken JSON: " + error.what());
    }
    if (!root.is_object()) throw TuningError(source + ": the tuning text is not a JSON object");
    MatchTuning tuning;
    std::string missing;
    // Looks up only the table's keys, so unknown keys in the file are ignored. An absent required
    // value is noted and the loop goes on, while a malformed one throws at once and is therefore
    // reported ahead of the missing names.
    for (const Field& f : kFields) {
        auto it = root.find(f.name);
        if (it == root.end()) {
            if (!f.hasDefault) missing += missing.empty() ? f.name : std::string(", ") + f.name;
            continue;
        }
        try {
            std::visit(Reader{tuning, *it, f.name}, f.member);
        } catch (const TuningError& error) {
            throw TuningError(source + ": " + error.what());
        }
    }
    // Must come before the range check: a missing minBodySize is still 0 and would be reported as
    // out of range instead of missing.
    if (!missing.empty()) throw TuningError(source + ": tuning values missing: " + missing);
    // The whole struct is checked, so defaults that the file left out must lie in their ranges
    // too.
    TuningRanges::Check(tuning, source);
    return tuning;
}

MatchTuning MatchTuning::Load(std::string_view resourceName) {
    std::string name(resourceName);
    // "tuning" becomes "tuning.json", while a name that already has an extension is used
    // unchanged.
    if (std::filesystem::path(name).extension().empty()) name += ".json";
    auto text = engine::Resources::LoadText(name);
    if (!text) throw TuningError("tuning resource \"" + std::string(resourceName) + "\" cannot be read");
    // The resolved path serves only the error messages; if there is none, the name stands in for
    // it.
    const auto file = engine::Resources::Resolve(name, ".json");
    return FromJson(*text, file ? file->string() : name);
}

}  // namespace game
