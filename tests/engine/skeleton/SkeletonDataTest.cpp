/*
 * Checks how skeleton JSON becomes data: the parsed lists, the lookups through skins, and the
 * refusal of bad input. The first two tests read a small valid skeleton from the shared fixture,
 * while the last feeds broken documents to Parse. A refused document gives a null result and a
 * message saying why.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixture.h"
#include "engine/skeleton/SkeletonData.h"

using namespace engine;

TEST(SkeletonData, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = skeleton_test::Tiny();
    // The counts are asserted first because the lines below index into the lists.
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indices into the same list, so bone 2 hangs from bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 90);
    // The skin-added slot is drawn right above the slot it follows.
    ASSERT_EQ(data->slots.size(), 4u);
    EXPECT_EQ(data->slots[2].name, "mask");
    EXPECT_EQ(data->slots[3].attachment, "fist");
    EXPECT_EQ(data->defaultSkin, "defaultSkin");
    ASSERT_NE(data->FindAnimation("pop"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("pop")->duration, 0.5f);  // from its last key
    EXPECT_EQ(data->FindAnimation("nothing"), nullptr);
}

TEST(SkeletonData, SkinsFallBackToTheSkinTheyExtendAndCanHideSlots) {
    auto data = skeleton_test::Tiny();
    const SkinData* ninja = data->FindSkin("ninja");
    const SkinData* def = data->FindSkin("defaultSkin");
    // Attachments are looked up by slot index, so the names are resolved once here.
    int body = data->FindSlot("body"), hand = data->FindSlot("hand"), mask = data->FindSlot("mask");
    EXPECT_NE(data->FindAttachment(def, body, "body"), nullptr);
    EXPECT_EQ(data->FindAttachment(ninja, body, "body"), nullptr);
    EXPECT_NE(data->FindAttachment(ninja, hand, "open"), nullptr);
    EXPECT_NE(data->FindAttachment(ninja, mask, "mask"), nullptr);
    // The fallback runs one way: the default skin does not see what ninja adds.
    EXPECT_EQ(data->FindAttachment(def, mask, "mask"), nullptr);
    EXPECT_EQ(data->SetupColor(ninja, data->FindSlot("head")), Color::FromHex("#202020"));
    EXPECT_EQ(data->SetupColor(def, body), Color::FromHex("#808080"));
}

TEST(SkeletonData, MalformedInputIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The table goes from broken syntax, through valid JSON of the wrong kind, to references that
    // lead nowhere and values out of range. A tip count of 1 sits just below the lower limit of 2.
    const Case cases[] = {
        {"{", "parse"},
        {"[]", "object"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "color": "red"}]})", "colour"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}], "skins": {"k": {"attachments": {"s": [{"type": "blob"}]}}}})",
         "unknown shape"},
        {R"({"bones": [{"name": "a"}], "skins": {"k": {"extends": "k"}}})", "extends itself"},
        {R"({"bones": [{"name": "a"}], "skins": {"k": {"extends": "z"}}})", "unknown skin"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"q": {"rotate": [{"time": 0}]}}}}})", "unknown bone"},
        {R"({"bones": [{"name": "a"}], "defaultSkin": "none"})", "default skin"},
        // Found by the skeleton fuzz target: a tip count past int's range overflowed its conversion.
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}], "skins": {"k": {"attachments": {"s": [{"type": "star", "tips": 1.2e21}]}}}})",
         "\"tips\" must be 2 to 64"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}], "skins": {"k": {"attachments": {"s": [{"type": "star", "tips": 1}]}}}})",
         "\"tips\" must be 2 to 64"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message from an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, "bad", &error), nullptr) << c.json;
        // Matches a fragment, so the rest of the message can be reworded without touching this
        // test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}
