/*
 * Checks that a tuning value outside its limits stops the load with a message that says where to
 * look. Most of it is one parameterised test: each OutOfRange entry replaces one key in a copy of
 * tuning.json, and the error must hold the file name, the key and a given phrase. The other tests
 * make sure that fields have ranges and that broken JSON also comes out as a TuningError.
 */
#include "game/tuning/TuningRanges.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/tuning/MatchTuning.h"

namespace {

using game::MatchTuning;
using game::TuningError;

nlohmann::json TuningJson() { return nlohmann::json::parse(engine::Resources::LoadText("tuning.json").value_or("{}")); }

std::string ErrorOf(const std::string& text) {
    try {
        // The second argument is the name that the messages must carry. An accepted text gives an
        // empty string, in which no expected phrase is found.
        MatchTuning::FromJson(text, "assets/tuning.json");
    } catch (const TuningError& e) {
        return e.what();
    }
    return {};
}

TEST(TuningRanges, EveryNumberOfTheTuningHasARangeAndTheGamesFileLiesInside) {
    for (const MatchTuning::Field& field : MatchTuning::Fields()) {
        // Text fields have no range and are skipped. A new field of another type without an entry
        // in TuningRanges fails here.
        if (std::holds_alternative<std::string MatchTuning::*>(field.member)) continue;
        EXPECT_TRUE(game::TuningRanges::For(field.name).has_value()) << field.name;
    }
    EXPECT_NO_THROW(MatchTuning::Load());
}

struct OutOfRange {
    const char* key;
    // Held as JSON, so that one table can carry numbers, vectors, empty arrays and lists of
    // objects.
    nlohmann::json value;
    const char* expected;  // part of the message besides the file and the key
};

class TuningOutOfRange : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(TuningOutOfRange, StopsTheLoadNamingTheFileTheKeyAndTheRange) {
    auto j = TuningJson();
    // The rest of the file stays as it is. Cases that compare two keys, such as minBodySize with
    // maxBodySize, therefore depend on the other key's value in tuning.json.
    j[GetParam().key] = GetParam().value;
    const std::string error = ErrorOf(j.dump());
    EXPECT_NE(error.find("assets/tuning.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().key), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Beside plain limits the table covers other refusals. 1e300 is too large for a float and
// 1000000000000 for a 32-bit int, so both must be reported as "out of range". Minimum and maximum
// pairs are checked against each other, where catMinHealth may equal catMaxHealth but the other
// two minimums must lie below. Two levels with a limitScore of 900 are refused because the limits
// must rise from level to level.
INSTANTIATE_TEST_SUITE_P(
    Values, TuningOutOfRange,
    ::testing::Values(OutOfRange{"catStartHealthSlot", 100000000, "allowed 1 to 100"},
                      OutOfRange{"catStartHealthSlot", 0, "allowed 1 to 100"},
                      OutOfRange{"catMovementSpeed", -1, "allowed 0 to 1000"},
                      OutOfRange{"punchAttackTime", 0, "allowed 0.001 to 60"},
                      OutOfRange{"pieceCountForDashUltimate", 0, "allowed 1 to 100000"},
                      OutOfRange{"minBodySize", 3.5, "must be below \"maxBodySize\""},
                      OutOfRange{"min_x_position", 50, "must be below \"max_x_position\""},
                      OutOfRange{"catMinHealth", 1000, "must be below or equal to \"catMaxHealth\""},
                      OutOfRange{"cameraFirstPosition", {0, 1e9, 0}, "allowed -10000 to 10000"},
                      OutOfRange{"dashDistance", 1e300, "out of range"},
                      OutOfRange{"catTakeDamageSlot", 1000000000000LL, "out of range"},
                      OutOfRange{"colorList", nlohmann::json::array(), "colorList"},
                      OutOfRange{"levels", {{{"limitScore", 900}, {"maxBodySize", 1.5}},
                                            {{"limitScore", 900}, {"maxBodySize", 2.0}}},
                                 "must be above the level before it"},
                      // Found by the tuning fuzz target: a level name of another type escaped as the JSON reader's error.
                      OutOfRange{"levels", {{{"levelName", 7}, {"limitScore", 900}, {"maxBodySize", 1.5}}},
                                 "levelName that is not a text"}));

TEST(TuningRanges, BrokenJsonNamesTheFileTheLineAndTheColumn) {
    const std::string error = ErrorOf("{\n  \"minBodySize\": 1.0,\n  \"maxBodySize\": ,\n}");
    EXPECT_NE(error.find("assets/tuning.json"), std::string::npos) << error;
    // The comma stands where a value should be. On the third line two spaces, the quoted 11-letter
    // key, the colon and a space fill columns 1 to 17, which puts it in column 18.
    EXPECT_NE(error.find("line 3, column 18"), std::string::npos) << error;
}

// The largest double is about 1.8e308, so 1e309 already fails while the text is being read. 1e300
// in the table above still fits a double and gets as far as the field.
TEST(TuningRanges, ANumberTooLargeForAnyTypeIsBrokenJsonNotACrash) {
    // Found by the tuning fuzz target: the JSON reader throws its own out-of-range error for 1e309.
    const std::string error = ErrorOf("{\"minBodySize\": 1e309}");
    EXPECT_NE(error.find("assets/tuning.json"), std::string::npos) << error;
    EXPECT_NE(error.find("1e309"), std::string::npos) << error;
}

TEST(TuningRanges, TheGamesLoadNamesTheFileItRead) {
    try {
        // An empty array is valid JSON but not an object, so it must be refused. Reaching FAIL()
        // means that it was accepted.
        MatchTuning::FromJson("[]", (engine::Resources::AssetsDir() / "tuning.json").string());
        FAIL();
    } catch (const TuningError& e) {
        EXPECT_NE(std::string(e.what()).find("tuning.json"), std::string::npos);
    }
}

}  // namespace
