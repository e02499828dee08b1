/*
 * Checks the skin data shipped in skins.json and the rules SkinCatalog applies when it reads such
 * text. The fixture tests inspect the loaded catalog: names, skills, unlock kinds, lottery prizes
 * and trial skins. The refusal test goes the other way: it edits a copy of the JSON, passes it
 * through ErrorOf() to SkinCatalog::FromJson, and looks for a telling word in the error. Edits to
 * skins.json can therefore fail tests here without a code change.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/resources/Resources.h"
#include "game/skins/SkinCatalog.h"

using game::SkillType;
using game::SkinCatalog;
using game::SkinCatalogError;

namespace {

nlohmann::json SkinsJson() { return nlohmann::json::parse(engine::Resources::LoadText("skins.json").value_or("{}")); }

// Returns the refusal message, or an empty string when the text is accepted. A search in the empty
// string gives npos, so a broken catalog that loads fails the caller's check. Exceptions of other
// types are not caught and fail the test.
std::string ErrorOf(const nlohmann::json& j) {
    try {
        SkinCatalog::FromJson(j.dump());
    } catch (const SkinCatalogError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

class GameSkinsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the catalog is loaded afresh and no
    // test sees another's copy.
    SkinCatalog c = SkinCatalog::Load();
};

TEST_F(GameSkinsTest, TheDefaultSkinAndEveryRandomTableSkinExist) {
    for (const char* name : {"defaultSkin", "foxer", "soldier", "snowball", "nurse", "gangsta", "ninja", "piggy",
                             "warrior", "punk", "witch", "A-player", "Geisha", "Rabbit", "yeniceri"})
        EXPECT_TRUE(c.IndexOf(name).has_value()) << name;
    EXPECT_TRUE(c.skins[*c.IndexOf("defaultSkin")].isDefaultSkin);
}

TEST_F(GameSkinsTest, EverySkillIsCarriedBySomeSkin) {
    std::set<SkillType> skills;
    for (const auto& s : c.skins) skills.insert(s.skillType);
    EXPECT_EQ(skills.size(), 10u);
}

TEST_F(GameSkinsTest, EveryUnlockKindIsPresent) {
    int facebook = 0, twitter = 0, youtube = 0, instagram = 0;
    // A multiset keeps duplicates, so count(2) == 1 below means exactly one skin asks for two ads;
    // a set would hide a second one.
    std::multiset<int> adCounts;
    std::set<std::string> goals;
    for (const auto& s : c.skins) {
        facebook += s.isLikeFacebookSkin;
        twitter += s.isFollowTwitterSkin;
        youtube += s.isYoutubeSkin;
        instagram += s.isInstagramSkin;
        if (s.isWatchAdSkin) adCounts.insert(s.adWatchCount);
        // What remains after the default, social and ad kinds is a progress skin. It is counted
        // under its first non-zero goal, in the order of the chain below: a skin with both a kill
        // and a score goal adds just "kills".
        bool progress = !s.isDefaultSkin && !s.isLikeFacebookSkin && !s.isFollowTwitterSkin && !s.isYoutubeSkin &&
                        !s.isInstagramSkin && !s.isWatchAdSkin;
        if (!progress) continue;
        if (s.killProgressCount) goals.insert("kills");
        else if (s.oneGameKillCount) goals.insert("one game kills");
        else if (s.scoreCount) goals.insert("score");
        else if (s.surviveTime) goals.insert("survive");
        else if (s.maxComboCount) goals.insert("combo");
    }
    EXPECT_EQ(facebook, 1);
    EXPECT_EQ(twitter, 1);
    EXPECT_EQ(youtube, 1);
    EXPECT_EQ(instagram, 1);
    EXPECT_EQ(adCounts.count(2), 1u);
    EXPECT_EQ(adCounts.count(3), 1u);
    EXPECT_EQ(goals.size(), 5u);
}

TEST_F(GameSkinsTest, LotteryPrizesAndTrialsNameRealLockableSkins) {
    EXPECT_EQ(c.lotteryPrizes, (std::vector<int>{1, 3, 7, 8, 9, 10, 12, 11}));
    // Prizes are positions in the skins list, not names, so reordering the skins changes what the
    // lottery gives.
    for (int index : c.lotteryPrizes) EXPECT_FALSE(c.skins[static_cast<size_t>(index)].isDefaultSkin) << index;
    EXPECT_GE(c.trialSkins.size(), 8u);
    for (const auto& name : c.trialSkins) EXPECT_TRUE(c.IndexOf(name).has_value()) << name;
}

TEST(SkinCatalogTest, BrokenSkinTextsAreRefused) {
    auto j = SkinsJson();
    // Each case starts from its own copy of j, so it holds a single fault and the message must
    // come from that fault.
    auto noDefault = j;
    noDefault["skins"][0]["isDefaultSkin"] = false;
    EXPECT_NE(ErrorOf(noDefault).find("default"), std::string::npos);
    auto badSkill = j;
    badSkill["skins"][1]["skillType"] = "FLY";
    EXPECT_NE(ErrorOf(badSkill).find("skillType"), std::string::npos);
    auto badPrize = j;
    badPrize["lotteryPrizes"][0] = 99;
    EXPECT_NE(ErrorOf(badPrize).find("lottery"), std::string::npos);
    auto badTrial = j;
    badTrial["trialSkins"][0] = "nobody";
    EXPECT_NE(ErrorOf(badTrial).find("trial"), std::string::npos);
    auto twice = j;
    // This makes a duplicate as long as the real "foxer" stands at some index other than 2.
    twice["skins"][2]["skinName"] = "foxer";
    EXPECT_NE(ErrorOf(twice).find("twice"), std::string::npos);
    auto badColour = j;
    badColour["skins"][1]["skinColor"] = "orange";
    EXPECT_NE(ErrorOf(badColour).find("skinColor"), std::string::npos);
    EXPECT_FALSE(ErrorOf(nlohmann::json::array()).empty());
}

TEST(SkinCatalogTest, SkillNamesReadBothWays) {
    // The ten values 0 to 9 are cast to SkillType, so this bound must grow along with the enum. An
    // added skill must also raise the count in EverySkillIsCarriedBySomeSkin.
    for (int i = 0; i < 10; ++i) {
        auto type = static_cast<SkillType>(i);
        EXPECT_EQ(SkinCatalog::ParseSkillType(SkinCatalog::SkillTypeName(type)), type);
    }
    EXPECT_FALSE(SkinCatalog::ParseSkillType("speed").has_value());
}
