/*
 * Tests the skin cards: how saved locks reach them, which parts they show, and how equipping or
 * unlocking one affects the rest. SetUp() stores a save, then builds four cards under one parent
 * and hands that parent to the game manager, which is how the cards come to act as a group. The
 * tests call a card's methods and check the visible parts, the lock flag and the save as written
 * to the settings. The last two tests advance the scene clock to check the timed icon pulse.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/match/MatchFixture.h"

using game::GameManager;
using game::SaveState;
using game::SkinController;
using engine::SceneObject;

namespace {

// Reads the save back from the settings text, so a test sees what was really written and not the
// manager's copy in memory.
SaveState Stored(engine::StoredSettings& settings) {
    return game::Helper::Deserialize(game::Helper::Decrypt(settings.GetString(game::SaveManager::kSaveKey)));
}

// A part that does not exist counts as hidden. ActiveSelf() looks at the object's own flag, so a
// part can count as shown under a hidden parent.
bool Shown(const SceneObject* o) { return o && o->ActiveSelf(); }

}  // namespace

class SkinControllerTest : public MatchFixture {
protected:
    // The order matters: the save goes in before its manager, and the cards exist before the game
    // manager is given their parent. The order of the cards is also their index in the pulse test.
    void SetUp() override {
        MatchFixture::SetUp();
        SaveState state;
        state.equippedSkinName = "defaultSkin";
        state.totalKillCount = 3;
        // The default skin has no entry here and still comes out unlocked in the first test. The
        // true flag means locked.
        state.skinsStatus = {{std::string("foxer"), true}, {std::string("soldier"), false},
                             {std::string("nurse"), true}};
        StoreSave(state);
        save_ = &AddSaveManager();
        parent_ = &Scene().CreateObject("Skins");
        def_ = &AddCard(*parent_, "defaultSkin", [](SkinController& s) { s.isDefaultSkin = true; });
        fox_ = &AddCard(*parent_, "foxer", [](SkinController& s) { s.killProgressCount = 20; });
        soldier_ = &AddCard(*parent_, "soldier", [](SkinController& s) { s.isLikeFacebookSkin = true; });
        // This card carries two unlock kinds on purpose. Follow-on-Twitter wins over watch-an-ad,
        // so its Twitter button is the one expected later.
        nurse_ = &AddCard(*parent_, "nurse", [](SkinController& s) {
            s.isFollowTwitterSkin = true;
            s.isWatchAdSkin = true;
            s.adWatchCount = 2;
        });
        gm_ = &AddGameManager([&](GameManager& g) { g.skinsParent = parent_; });
    }

    game::SaveManager* save_;
    SceneObject* parent_;
    SkinController *def_, *fox_, *soldier_, *nurse_;
    GameManager* gm_;
};

TEST_F(SkinControllerTest, CreationMirrorsTheSavedLocks) {
    EXPECT_FALSE(def_->isLocked);
    EXPECT_TRUE(fox_->isLocked);
    EXPECT_FALSE(soldier_->isLocked);
    EXPECT_TRUE(nurse_->isLocked);
}

TEST_F(SkinControllerTest, ACardShowsLockedUnlockedOrEquipped) {
    // Locked: overlay and unlock rule, no equip button.
    EXPECT_TRUE(Shown(fox_->lockedPanel));
    EXPECT_TRUE(Shown(fox_->progressPanel));
    EXPECT_FALSE(Shown(fox_->equipButton));
    EXPECT_FALSE(Shown(fox_->equippedArea));
    // Unlocked: the equip button.
    EXPECT_FALSE(Shown(soldier_->lockedPanel));
    EXPECT_TRUE(Shown(soldier_->equipButton));
    EXPECT_FALSE(Shown(soldier_->equippedArea));
    EXPECT_EQ(soldier_->Object().LocalScale(), engine::Vec3::One());
    // Equipped: the marks and the larger scale.
    EXPECT_FALSE(Shown(def_->equipButton));
    EXPECT_TRUE(Shown(def_->equippedArea));
    EXPECT_TRUE(Shown(def_->equippedTextImage));
    EXPECT_EQ(def_->Object().LocalScale(), SkinController::selectedScale);
}

TEST_F(SkinControllerTest, EquippingOneCardUnequipsEveryOtherIncludingLockedOnes) {
    // The call is made on one card, yet the others must redraw as well: the default card loses its
    // marks and scale and gets its equip button back. Locked cards redraw too, which is why the
    // kill text is filled in below.
    soldier_->equipSkin();
    EXPECT_EQ(Stored(Settings()).equippedSkinName, "soldier");
    EXPECT_TRUE(Shown(soldier_->equippedArea));
    EXPECT_EQ(soldier_->Object().LocalScale(), SkinController::selectedScale);
    EXPECT_FALSE(Shown(def_->equippedArea));
    EXPECT_TRUE(Shown(def_->equipButton));
    EXPECT_FALSE(Shown(def_->chooseColorPanel));
    EXPECT_EQ(def_->Object().LocalScale(), engine::Vec3::One());
    // A locked card redraws its unlock rule.
    EXPECT_TRUE(Shown(fox_->lockedPanel));
    EXPECT_TRUE(Shown(fox_->progressPanel));
    // The saved total of 3 kills over this card's goal of 20.
    EXPECT_EQ(fox_->progressText->text, "3/20");
    EXPECT_FALSE(Shown(nurse_->progressPanel));
    EXPECT_TRUE(Shown(nurse_->twitterButton));
}

TEST_F(SkinControllerTest, UnlockingStoresTheLockAndEquips) {
    // Unlocking does two jobs in one call: it clears the lock, in the card and in the save, and
    // equips the skin, which takes the marks off the default card.
    fox_->unlockSkin();
    EXPECT_FALSE(fox_->isLocked);
    SaveState stored = Stored(Settings());
    EXPECT_EQ(stored.equippedSkinName, "foxer");
    for (const auto& s : stored.skinsStatus)
        if (s.name == "foxer") {
            EXPECT_FALSE(s.isLocked);
        }
    EXPECT_FALSE(Shown(fox_->lockedPanel));
    EXPECT_TRUE(Shown(fox_->equippedArea));
    EXPECT_FALSE(Shown(def_->equippedArea));
}

// One row of the table below: the flags to put on a new card and the single part it should then
// show.
struct ButtonCase {
    const char* name;
    std::function<void(SkinController&)> flags;
    int shown;  // index into facebook, twitter, youtube, instagram, ad; -1: progress panel
};

TEST_F(SkinControllerTest, TheFirstUnlockKindShowsItsOneButton) {
    // Rows with two flags fix the order of precedence: Facebook beats ads, Twitter beats
    // Instagram, and Instagram beats ads. A card with none of these flags falls back to the
    // progress panel.
    const ButtonCase cases[] = {
        {"facebook", [](SkinController& s) { s.isLikeFacebookSkin = true; s.isWatchAdSkin = true; }, 0},
        {"twitter", [](SkinController& s) { s.isFollowTwitterSkin = true; s.isInstagramSkin = true; }, 1},
        {"youtube", [](SkinController& s) { s.isYoutubeSkin = true; }, 2},
        {"instagram", [](SkinController& s) { s.isInstagramSkin = true; s.isWatchAdSkin = true; }, 3},
        {"watch ad", [](SkinController& s) { s.isWatchAdSkin = true; }, 4},
        {"progress", [](SkinController& s) { s.scoreCount = 100; }, -1},
    };
    for (const ButtonCase& c : cases) {
        SkinController& card = AddCard(*parent_, std::string("case ") + c.name, c.flags);
        // Asks the new card to draw its unlock rule directly, so the case does not depend on
        // another card being equipped first.
        card.SetButtons();
        SceneObject* buttons[] = {card.facebookButton, card.twitterButton, card.youtubeButton, card.instagramButton,
                                  card.adWatchButton};
        // Comparing with i also covers the progress row: no index equals -1, so all five buttons
        // must be hidden.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(buttons[i]), i == c.shown) << c.name << " button " << i;
        EXPECT_EQ(Shown(card.progressPanel), c.shown == -1) << c.name;
    }
}

TEST_F(SkinControllerTest, AScoreGoalShowsTheProgressPanelWithoutACounter) {
    SkinController& card = AddCard(*parent_, "snowball", [](SkinController& s) { s.scoreCount = 5000; });
    card.SetButtons();
    EXPECT_TRUE(Shown(card.progressPanel));
    // The panel itself stays visible, but the "done/goal" text is hidden, unlike on a card with a
    // kill goal.
    EXPECT_FALSE(card.progressText->Object().ActiveSelf());
}

TEST_F(SkinControllerTest, TheKillCounterFollowsTheTotalEachTimeTheCardIsRedrawn) {
    fox_->SetButtons();
    EXPECT_EQ(fox_->progressText->text, "3/20");
    // The total goes from 3 to 7. The text is read again after a new SetButtons() call, since that
    // is the call that refreshes it.
    save_->AddTotalKillCount(4);
    fox_->SetButtons();
    EXPECT_EQ(fox_->progressText->text, "7/20");
}

TEST_F(SkinControllerTest, TheWebActionIgnoresWatchAdCards) {
    SkinController& ad = AddCard(*parent_, "gangsta", [](SkinController& s) { s.isWatchAdSkin = true; });
    EXPECT_EQ(ad.WinningUnlockKind(), SkinController::UnlockKind::WatchAd);
    ad.doSkinActionWeb();  // does nothing, and must not fail
    EXPECT_TRUE(ad.isLocked);
    // The foxer and default cards complete the check of WinningUnlockKind(): a kill goal counts as
    // Progress, and the default flag gives Default.
    EXPECT_EQ(fox_->WinningUnlockKind(), SkinController::UnlockKind::Progress);
    EXPECT_EQ(def_->WinningUnlockKind(), SkinController::UnlockKind::Default);
}

TEST_F(SkinControllerTest, CardsPulseOneAfterAnotherInListOrder) {
    // Starts are 0.2 s apart, at 0.2 * (index + 1). Both checks fall 0.05 s, one frame, after a
    // start, so small rounding errors in the summed time do not matter.
    for (int frame = 0; frame < 13; ++frame) Scene().Tick(0.05f);  // 0.65 s
    EXPECT_TRUE(def_->SkillIconSequence().IsActive());     // index 0 starts at 0.2 s
    EXPECT_TRUE(fox_->SkillIconSequence().IsActive());     // index 1 at 0.4 s
    EXPECT_TRUE(soldier_->SkillIconSequence().IsActive()); // index 2 at 0.6 s
    EXPECT_FALSE(nurse_->SkillIconSequence().IsActive());  // index 3 at 0.8 s
    for (int frame = 0; frame < 4; ++frame) Scene().Tick(0.05f);  // 0.85 s
    EXPECT_TRUE(nurse_->SkillIconSequence().IsActive());
}

TEST_F(SkinControllerTest, DisablingACardStopsItsPulse) {
    // Eight frames make 0.4 s, well past the first card's start at 0.2 s. The ASSERT confirms that
    // the pulse runs, as otherwise the check after disabling would prove nothing.
    for (int frame = 0; frame < 8; ++frame) Scene().Tick(0.05f);
    ASSERT_TRUE(def_->SkillIconSequence().IsActive());
    def_->Object().SetActive(false);
    EXPECT_FALSE(def_->SkillIconSequence().IsActive());
}
