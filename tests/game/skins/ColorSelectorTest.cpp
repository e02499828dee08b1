/*
 * Drives the colour picker of the default skin through MatchFixture's scene, save store and game
 * manager. Selector() stores a save with a chosen colour index, builds the panel and returns its
 * live component; it must run first in a test, because it also fills gm_ and preview_. The tests
 * then step forwards or backwards and compare three views of the result: the component's
 * ColorId(), the colour on the swatch or skeleton, and the index that StoredColorId() reads back
 * from the settings.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/Slot.h"
#include "engine/ui/Image.h"
#include "game/match/MatchFixture.h"
#include "game/skins/ColorSelector.h"

using game::ColorSelector;
using game::GameManager;
using game::SaveState;

class ColorSelectorTest : public MatchFixture {
protected:
    // The save is written before the save manager is added, so the manager can start from it. The
    // panel is created inactive and switched on after bodyColor and defaultSkinAnim are set, so
    // the first activation finds both targets. One tick then lets start-up work run before the
    // caller looks at the selector.
    ColorSelector& Selector(int savedColorId) {
        SaveState state;
        state.defaultSkinColorId = savedColorId;
        StoreSave(state);
        AddSaveManager();
        gm_ = &AddGameManager();
        engine::SceneObject& panel = Scene().CreateObject("ChooseColorPanel", nullptr, false);
        auto& selector = panel.AddComponent<ColorSelector>();
        selector.bodyColor = &Scene().CreateObject("Swatch", &panel).AddComponent<engine::ui::Image>();
        preview_ = &Scene().CreateObject("Preview", &panel).AddComponent<engine::SkeletonGraphic>("cat");
        selector.defaultSkinAnim = preview_;
        panel.SetActive(true);
        Scene().Tick(1.0f / 60);
        return selector;
    }
    // Decrypts and parses the text in the settings instead of asking the save manager, so a change
    // that stayed in memory would not pass.
    int StoredColorId() {
        return game::Helper::Deserialize(game::Helper::Decrypt(Settings().GetString(game::SaveManager::kSaveKey)))
            .defaultSkinColorId;
    }
    GameManager* gm_ = nullptr;
    engine::SkeletonGraphic* preview_ = nullptr;
};

TEST_F(ColorSelectorTest, NextOnTheLastColourWrapsToTheFirst) {
    ColorSelector& selector = Selector(0);
    int last = static_cast<int>(gm_->tuning.colorList.size()) - 1;
    // From index 0, size - 1 steps reach the last colour; with 8 colours that is 7 steps to index
    // 7, and the next step must give 0, not 8.
    for (int i = 0; i < last; ++i) selector.getNextColor();
    EXPECT_EQ(selector.ColorId(), last);
    selector.getNextColor();
    EXPECT_EQ(selector.ColorId(), 0);
    EXPECT_EQ(StoredColorId(), 0);
    EXPECT_EQ(selector.bodyColor->color, gm_->tuning.colorList[0]);
}

TEST_F(ColorSelectorTest, PreviousOnTheFirstColourWrapsToTheLast) {
    ColorSelector& selector = Selector(0);
    int last = static_cast<int>(gm_->tuning.colorList.size()) - 1;
    selector.getPrevColor();
    EXPECT_EQ(selector.ColorId(), last);
    EXPECT_EQ(StoredColorId(), last);
    EXPECT_EQ(selector.bodyColor->color, gm_->tuning.colorList[static_cast<size_t>(last)]);
}

TEST_F(ColorSelectorTest, EveryStepIsStoredAtOnce) {
    ColorSelector& selector = Selector(0);
    selector.getNextColor();
    EXPECT_EQ(StoredColorId(), 1);
    selector.getNextColor();
    EXPECT_EQ(StoredColorId(), 2);
    selector.getPrevColor();
    EXPECT_EQ(StoredColorId(), 1);
    EXPECT_EQ(game::SaveManager::Instance()->state.defaultSkinColorId, 1);
}

TEST_F(ColorSelectorTest, ThePaletteHoldsAtLeastEightColours) {
    Selector(0);
    EXPECT_GE(gm_->tuning.colorList.size(), 8u);
}

TEST_F(ColorSelectorTest, AStoredIndexBeyondThePaletteStepsBackInside) {
    ColorSelector& selector = Selector(0);
    int count = static_cast<int>(gm_->tuning.colorList.size());
    for (bool next : {true, false}) {
        // With 8 colours this stores 13. The selector reports 13 unchanged after reactivation, and
        // the first step brings it inside: next gives 0, previous gives 7.
        game::SaveManager::Instance()->SetDefaultSkinColor(count + 5);
        // Switching the object off and on makes the selector take up the index just stored;
        // without it, ColorId() would still hold the result of the previous round.
        selector.Object().SetActive(false);
        selector.Object().SetActive(true);
        for (int i = 0; i < 3; ++i) Scene().Tick(1.0f / 60);
        EXPECT_EQ(selector.ColorId(), count + 5);
        if (next) selector.getNextColor();
        else selector.getPrevColor();
        EXPECT_EQ(selector.ColorId(), next ? 0 : count - 1);
        EXPECT_EQ(StoredColorId(), selector.ColorId());
    }
}

TEST_F(ColorSelectorTest, StoredIndexesFarOutOfRangeStepInsideWithoutOverflow) {
    ColorSelector& selector = Selector(0);
    int count = static_cast<int>(gm_->tuning.colorList.size());
    // The two extremes catch plain arithmetic: INT_MAX + 1 and INT_MIN - 1 overflow a signed int,
    // which is undefined in C++. The value -5 shows that next goes straight to 0 and not to -4.
    for (int stored : {-5, -1, INT_MIN, INT_MAX}) {
        for (bool next : {true, false}) {
            game::SaveManager::Instance()->SetDefaultSkinColor(stored);
            selector.Object().SetActive(false);
            selector.Object().SetActive(true);
            for (int i = 0; i < 3; ++i) Scene().Tick(1.0f / 60);
            if (next) selector.getNextColor();
            else selector.getPrevColor();
            EXPECT_EQ(selector.ColorId(), next ? 0 : count - 1) << stored;
        }
    }
}

TEST_F(ColorSelectorTest, TheSavedColourTintsTheSevenSlotsAndTheSwatch) {
    ColorSelector& selector = Selector(3);
    ASSERT_TRUE(preview_->HasSkeleton());
    EXPECT_EQ(selector.ColorId(), 3);
    engine::Color expected = gm_->tuning.colorList[3];
    EXPECT_EQ(selector.bodyColor->color, expected);
    for (const char* slot : {"hand_top", "hand", "hand_top2", "hand_front2", "default_bandana_top",
                             "default_bandana_side", "default_tail"}) {
        engine::Slot* s = preview_->FindSlot(slot);
        // Stops the test on a slot name the skeleton lacks, before the pointer is used on the next
        // line.
        ASSERT_NE(s, nullptr) << slot;
        EXPECT_EQ(s->GetColor(), expected) << slot;
    }
}
