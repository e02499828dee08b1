/*
 * Fixes the XML form of a save record by comparing written text with two golden texts, character
 * for character, and reading both back. Further tests set out how tolerant the reader is: missing
 * elements keep their defaults, unknown ones are skipped, and a few spellings of numbers and
 * booleans are accepted. Text that breaks these rules throws SaveFormatError. Changing a golden
 * text means changing the stored format, so saves already written must still be readable
 * afterwards.
 */
#include "game/persistence/SaveXml.h"

#include <gtest/gtest.h>

#include "game/persistence/Helper.h"
#include "game/persistence/SaveFormatError.h"

namespace {

// A new record shows three conventions: an empty skin list is written as an empty element, a skin
// name that is not set gets no element at all, and no newline follows the closing tag. The
// declaration names utf-16 although the text is an ordinary char string, so the reader cannot rely
// on that name.
const char* const kNewRecordXml = R"(<?xml version="1.0" encoding="utf-16"?>
<SaveState xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <bestKill>0</bestKill>
  <bestScore>0</bestScore>
  <bestSurviveTime>0</bestSurviveTime>
  <bestMaxCombo>0</bestMaxCombo>
  <lastKill>0</lastKill>
  <lastScore>0</lastScore>
  <lastSurviveTime>0</lastSurviveTime>
  <lastMaxCombo>0</lastMaxCombo>
  <totalKillCount>0</totalKillCount>
  <isFirstPlay>true</isFirstPlay>
  <facebookLiked>false</facebookLiked>
  <twitterFollowed>false</twitterFollowed>
  <youtubeSubscribed>false</youtubeSubscribed>
  <instagramFollowed>false</instagramFollowed>
  <skinsStatus />
  <defaultSkinColorId>0</defaultSkinColorId>
  <rewardedCount>0</rewardedCount>
  <interstitialCount>0</interstitialCount>
  <unlockedSkinCount>0</unlockedSkinCount>
  <socialButtonNextId>0</socialButtonNextId>
</SaveState>)";

// The values are picked for their edges: a negative lastScore, a totalKillCount at the largest
// 32-bit int, a skin name outside ASCII, and a skin without a name, which is written without the
// attribute.
const char* const kPlayedRecordXml = R"(<?xml version="1.0" encoding="utf-16"?>
<SaveState xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <bestKill>12</bestKill>
  <bestScore>4530</bestScore>
  <bestSurviveTime>181</bestSurviveTime>
  <bestMaxCombo>7</bestMaxCombo>
  <lastKill>3</lastKill>
  <lastScore>-1</lastScore>
  <lastSurviveTime>64</lastSurviveTime>
  <lastMaxCombo>2</lastMaxCombo>
  <totalKillCount>2147483647</totalKillCount>
  <isFirstPlay>false</isFirstPlay>
  <facebookLiked>true</facebookLiked>
  <twitterFollowed>true</twitterFollowed>
  <youtubeSubscribed>false</youtubeSubscribed>
  <instagramFollowed>false</instagramFollowed>
  <skinsStatus>
    <SkinStatus name="Ninja">
      <isLocked>false</isLocked>
    </SkinStatus>
    <SkinStatus name="功夫猫">
      <isLocked>true</isLocked>
    </SkinStatus>
    <SkinStatus>
      <isLocked>true</isLocked>
    </SkinStatus>
  </skinsStatus>
  <equippedSkinName>Ninja</equippedSkinName>
  <defaultSkinColorId>3</defaultSkinColorId>
  <rewardedCount>5</rewardedCount>
  <interstitialCount>9</interstitialCount>
  <unlockedSkinCount>1</unlockedSkinCount>
  <socialButtonNextId>2</socialButtonNextId>
</SaveState>)";

// The same record as the golden text above, so the two must be changed together. The initialisers
// have to follow the order in which the fields are declared; youtubeSubscribed and
// instagramFollowed are left out and keep their default of false.
game::SaveState PlayedRecord() {
    return {.bestKill = 12,
            .bestScore = 4530,
            .bestSurviveTime = 181,
            .bestMaxCombo = 7,
            .lastKill = 3,
            .lastScore = -1,
            .lastSurviveTime = 64,
            .lastMaxCombo = 2,
            .totalKillCount = 2147483647,
            .isFirstPlay = false,
            .facebookLiked = true,
            .twitterFollowed = true,
            .skinsStatus = {{"Ninja", false}, {"功夫猫", true}, {std::nullopt, true}},
            .equippedSkinName = "Ninja",
            .defaultSkinColorId = 3,
            .rewardedCount = 5,
            .interstitialCount = 9,
            .unlockedSkinCount = 1,
            .socialButtonNextId = 2};
}

TEST(PersistenceSaveXml, NewRecordMatchesGoldenText) { EXPECT_EQ(game::SaveXml::Write(game::SaveState{}), kNewRecordXml); }

TEST(PersistenceSaveXml, PlayedRecordMatchesGoldenText) { EXPECT_EQ(game::SaveXml::Write(PlayedRecord()), kPlayedRecordXml); }

// Helper must add nothing of its own to the text, in either direction.
TEST(PersistenceSaveXml, HelperSerializesTheSameText) {
    EXPECT_EQ(game::Helper::Serialize(PlayedRecord()), kPlayedRecordXml);
    EXPECT_EQ(game::Helper::Deserialize(kPlayedRecordXml), PlayedRecord());
}

TEST(PersistenceSaveXml, GoldenTextsReadBack) {
    EXPECT_EQ(game::SaveXml::Read(kNewRecordXml), game::SaveState{});
    EXPECT_EQ(game::SaveXml::Read(kPlayedRecordXml), PlayedRecord());
}

// An empty name and no name are different states. Empty is written as an empty element and none as
// no element, so each can be told apart when read back.
TEST(PersistenceSaveXml, EmptyEquippedNameIsAnEmptyElementAndReadsBackEmpty) {
    game::SaveState state;
    state.equippedSkinName = "";
    const std::string xml = game::SaveXml::Write(state);
    // The search text includes the next element, which also fixes the place of the name in the
    // record.
    EXPECT_NE(xml.find("  <equippedSkinName />\n  <defaultSkinColorId>"), std::string::npos);
    EXPECT_EQ(game::SaveXml::Read(xml).equippedSkinName, std::optional<std::string>(""));
}

TEST(PersistenceSaveXml, SpecialCharactersRoundTrip) {
    game::SaveState state;
    state.skinsStatus = {{R"(a "quoted" <skin> & co)", false}};
    // The outer spaces must survive: names are kept exactly, unlike numbers and booleans, which
    // may have spaces around them.
    state.equippedSkinName = " spaced <&> name ";
    EXPECT_EQ(game::SaveXml::Read(game::SaveXml::Write(state)), state);
}

// Lets saves with fields this reader does not know, or without some that it does, still load.
TEST(PersistenceSaveXml, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
    const auto state = game::SaveXml::Read(R"(<?xml version="1.0" encoding="utf-16"?>
<SaveState>
  <socialButtonNextId>3</socialButtonNextId>
  <futureFeature attr="1"><nested>x</nested></futureFeature>
  <bestScore extra="ignored">77</bestScore>
  <skinsStatus>
    <SkinStatus name="Pirate" colour="red"><unknown /></SkinStatus>
    <Other name="NotASkin" />
  </skinsStatus>
</SaveState>)");
    game::SaveState expected;
    expected.bestScore = 77;
    expected.socialButtonNextId = 3;
    // Pirate has no isLocked element and so counts as locked. The element called Other is not a
    // skin entry and adds nothing to the list.
    expected.skinsStatus = {{"Pirate", true}};
    EXPECT_EQ(state, expected);
    EXPECT_TRUE(state.isFirstPlay);
    EXPECT_FALSE(state.equippedSkinName.has_value());
}

// Numbers may carry a plus sign and surrounding spaces, so " +5 " reads as 5. Booleans may be
// written as 0 and 1 as well as in words.
TEST(PersistenceSaveXml, ValueFormsTheReaderAccepts) {
    const auto state = game::SaveXml::Read(
        "<SaveState><bestKill> +5 </bestKill><lastKill>-3</lastKill>"
        "<isFirstPlay>0</isFirstPlay><facebookLiked> 1 </facebookLiked></SaveState>");
    EXPECT_EQ(state.bestKill, 5);
    EXPECT_EQ(state.lastKill, -3);
    EXPECT_FALSE(state.isFirstPlay);
    EXPECT_TRUE(state.facebookLiked);
}

class PersistenceSaveXmlRejects : public ::testing::TestWithParam<std::string> {};

// One bad value rejects the whole text with an exception; the caller never gets a partly filled
// record.
TEST_P(PersistenceSaveXmlRejects, TextThatIsNotASaveRecord) {
    EXPECT_THROW(game::SaveXml::Read(GetParam()), game::SaveFormatError);
}

// 2147483648 is one more than a 32-bit int can hold and must not wrap to a negative number. An
// empty bestKill element is an error, whereas a missing one would keep the default. The last case
// shows that a bad value is also caught deep inside the skin list.
INSTANTIATE_TEST_SUITE_P(PersistenceSaveXml, PersistenceSaveXmlRejects,
                         ::testing::Values("", "not xml", "<SaveState><bestKill>1</SaveState>",
                                           "<OtherRoot><bestKill>1</bestKill></OtherRoot>",
                                           "<SaveState><bestKill>ten</bestKill></SaveState>",
                                           "<SaveState><bestKill>2147483648</bestKill></SaveState>",
                                           "<SaveState><bestKill></bestKill></SaveState>",
                                           "<SaveState><isFirstPlay>yes</isFirstPlay></SaveState>",
                                           "<SaveState><skinsStatus><SkinStatus><isLocked>maybe</isLocked>"
                                           "</SkinStatus></skinsStatus></SaveState>"));

}  // namespace
