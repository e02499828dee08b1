/*
 * Loads the skeleton assets by name and checks that they contain the slots, bones, skins and
 * animations listed here. Each test loads the shared data, and where the visible state matters it
 * builds a Skeleton on top to look at slots and their attachments. Renaming one of these parts in
 * an asset makes the matching test fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

// Records a failure with the asset's name but still returns null, since ADD_FAILURE does not stop
// the test. Callers therefore assert on the result before using it.
std::shared_ptr<const SkeletonData> Load(const char* name) {
    auto data = SkeletonData::Load(name);
    if (!data) ADD_FAILURE() << name << " does not load";
    return data;
}

}  // namespace

TEST(SkeletonAssets, TheCatHasTheTintableAndFlashableSlotsOfTheDefaultSkin) {
    auto data = Load("cat");
    ASSERT_TRUE(data);
    Skeleton cat(data);
    // No skin has been set yet, so this is the one a new skeleton starts with.
    EXPECT_EQ(cat.SkinName(), "defaultSkin");
    for (const char* name : {"default_bandana_side", "default_bandana_top", "default_tail", "hand_top2", "hand_front2",
                             "hand_top", "hand", "head", "default_hair1", "default_hair2"}) {
        Slot* slot = cat.FindSlot(name);
        // Must be an ASSERT, because the next lines dereference the slot.
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_NE(slot->GetAttachment(), nullptr) << name << " shows something in the default skin";
        EXPECT_EQ(slot->color, Color::White()) << name << " rests at white so tints and flashes come back exactly";
    }
    for (const char* bone : {"hand_left", "hand_right", "head"}) EXPECT_NE(cat.FindBone(bone), nullptr) << bone;
    for (const char* anim : {"run", "animation"}) EXPECT_NE(data->FindAnimation(anim), nullptr) << anim;
}

TEST(SkeletonAssets, TheCatHasEverySkinTheGameNames) {
    auto data = Load("cat");
    ASSERT_TRUE(data);
    Skeleton cat(data);
    for (const char* skin : {"defaultSkin", "foxer", "soldier", "snowball", "nurse", "gangsta", "ninja", "piggy",
                             "warrior", "punk", "witch", "A-player", "Geisha", "Rabbit", "yeniceri", "viking", "pirate",
                             "robot", "astronaut"}) {
        ASSERT_TRUE(cat.SetSkin(skin)) << skin;
        // One skeleton goes through all the skins, so its slots are reset after each switch; the
        // attachments checked are then this skin's and not left over from the one before.
        cat.SetSlotsToSetupPose();
        EXPECT_NE(cat.FindSlot("head")->GetAttachment(), nullptr) << skin;
        EXPECT_NE(cat.FindSlot("hand")->GetAttachment(), nullptr) << skin;
    }
}

TEST(SkeletonAssets, EffectSkeletonsHaveTheirOneShotAnimation) {
    for (const char* name : {"pow", "knockout"}) {
        auto data = Load(name);
        ASSERT_TRUE(data);
        const Animation* anim = data->FindAnimation("animation");
        ASSERT_NE(anim, nullptr) << name;
        // The bounds keep the effect short but long enough to see: more than 0.2 and less than
        // 1.5.
        EXPECT_GT(anim->duration, 0.2f);
        EXPECT_LT(anim->duration, 1.5f);
    }
}

TEST(SkeletonAssets, ThePlayButtonHasTheFiveSlotsItsAnimationRecolours) {
    auto data = Load("play_button");
    ASSERT_TRUE(data);
    Skeleton button(data);
    // Every one of the slots must exist and also show an attachment in the initial pose.
    for (const char* name : {"play_button_top", "play_button_bside2", "play_button_bside", "play_button_b1", "play_button_b0"}) {
        ASSERT_NE(button.FindSlot(name), nullptr) << name;
        EXPECT_NE(button.FindSlot(name)->GetAttachment(), nullptr) << name;
    }
}
