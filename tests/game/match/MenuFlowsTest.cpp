/*
 * Drives the menus of the real match scene the way a player would and checks what is shown and
 * what is stored. Most tests start on the home screen of a returning player, call a flow or queue
 * input, run frames so that the scene reacts, then read panels, texts, settings and the save
 * state. Two kinds of time are in play: delays and slides advance with the frames, while the
 * day-long wait between skin videos follows a clock that the test moves by hand. The last tests
 * run inside a started match, for the screenshot button and the pause.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/ScreenTransition.h"
#include "game/ui/Hud.h"
#include "game/match/RunningMatchFixture.h"
#include "game/match/SkinAdCooldown.h"
#include "game/match/Tutorial.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/PauseFlow.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/persistence/SaveManager.h"
#include "game/skills/SkillLabels.h"
#include "game/skins/ColorSelector.h"

using engine::ui::ScreenTransition;
using game::GameManager;
using game::MenusFlow;
using game::SkinController;
using game::SkinScreenFlow;
using Clock = game::SkinAdCooldown::Clock;
using namespace std::chrono_literals;

namespace {

constexpr float kDt = 1.0f / 60;

bool Shown(const engine::SceneObject* o) { return ScreenTransition::Shown(o); }

// The real scene on the home screen of a returning player (no match running).
class MenuSceneTest : public MatchFixture {
protected:
    // The order matters: the ad side, the save record and the tutorial flag must be in place
    // before the scene is built, because the save manager loads the record then and the ad
    // requests go to the installed bridge. The flow pointers are taken only once the scene exists.
    void SetUp() override {
        MatchFixture::SetUp();
        ads = &InstallDesktopAds();
        game::SaveState state;
        state.isFirstPlay = false;
        state.totalKillCount = 4;
        StoreSave(state);
        Settings().SetInt("TutorialSeen", 1);
        game::MatchScene::Build(Scene(), game::MatchPrefabs::Default(), game::MatchTuning::Load(),
                                game::SkinCatalog::Load());
        Frames(2);
        gm = GameManager::Instance;
        menus = MenusFlow::Instance();
        skins = SkinScreenFlow::Instance();
        // The lambda reads the member at each call, so adding to `now` in a test takes effect the
        // next time the skin screen asks for the time.
        skins->clock = [this] { return now; };
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene().Tick(kDt);
    }
    // The cast drops any fraction, and a float quotient can fall just under a whole number, so one
    // frame is added: 1.5 s runs 90 or 91 frames, not 89.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt) + 1); }
    // Gives null when no card has the name, so the names used in the tests must match those in the
    // skin catalogue.
    SkinController* Skin(const std::string& name) const {
        for (SkinController* s : gm->skinsList)
            if (s->skinName == name) return s;
        return nullptr;
    }

    platform::DesktopAndroidSide* ads = nullptr;
    GameManager* gm = nullptr;
    MenusFlow* menus = nullptr;
    SkinScreenFlow* skins = nullptr;
    // A fixed start makes the countdown texts exact. Running frames does not move it; only the
    // tests do.
    Clock::time_point now = Clock::time_point(std::chrono::seconds(1798070370));
};

}  // namespace

TEST_F(MenuSceneTest, TheNameTypedOnTheHomeScreenNamesThePlayerAndAnEmptyOneIsTheDefault) {
    ASSERT_TRUE(Shown(gm->deadScene));
    engine::ui::InputField& field = *menus->homeNameField;
    EXPECT_EQ(field.GetText(), "Mitzkin");
    // Typed text is inserted into what the field already holds, so the shown name is cleared first
    // to leave just the new one.
    field.SetText("");
    field.ActivateInputField();
    // Input is only queued here; the next frame hands it to the field that was activated above.
    engine::Input::QueueText({engine::TextInputEvent::Kind::Insert, "阿猫"});
    Frames(1);
    EXPECT_EQ(menus->mainNameField->GetText(), "阿猫");  // both home screens show the name
    EXPECT_EQ(game::Hud::GetText(gm->mainSceneInputField), "阿猫");
    field.DeactivateInputField();
    StartMatchThroughThePanel("EndLess");
    Frames(2);
    EXPECT_EQ(Settings().GetString("PlayerName"), "阿猫");
    EXPECT_EQ(gm->player->catName, "阿猫");

    game::MatchStartFlow::Instance()->startGame(false);  // a second start is a no-op while playing
    // A start is ignored while a match is being played, so the fighter is taken out of play before
    // the second match is started.
    gm->playerObject->SetActive(false);
    menus->SetShownName("");
    Frames(1);
    StartMatchThroughThePanel("EndLess");
    Frames(2);
    EXPECT_EQ(Settings().GetString("PlayerName"), "乔治");
}

// Lengths count characters, not UTF-8 bytes. The twenty-character Chinese name is stored as its
// first sixteen and ranked as its first twelve plus a dot. Twelve letters are ranked unchanged,
// while thirteen are stored whole but ranked as twelve and a dot. An empty field gives the default
// name in all three places.
TEST_F(MenuSceneTest, ATypedNameIsKeptToSixteenCharactersAndTheRankingShowsTwelve) {
    const struct {
        const char* typed;
        const char* stored;   // the field's text, the fighter's and the stored "PlayerName"
        const char* ranked;   // the name on the ranking board
    } names[] = {
        {"", "乔治", "乔治"},
        {"abcdefghijkl", "abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", "abcdefghijklm", "abcdefghijkl."},
        {"一二三四五六七八九十一二三四五六七八九十", "一二三四五六七八九十一二三四五六", "一二三四五六七八九十一二."},
    };
    // Four matches are started one after another, so ad requests go unanswered to keep an
    // interstitial from getting in between.
    ads->Settings().fill = platform::DesktopAndroidSide::Fill::Never;
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        engine::ui::InputField& field = *menus->homeNameField;
        field.ActivateInputField();
        // Backspace deletes before the cursor, so the cursor is first moved to the end of the text
        // left by the previous round.
        engine::Input::QueueText({engine::TextInputEvent::Kind::End, ""});
        // The size is in bytes, so a Chinese name gets more backspaces than it has characters: 乔治
        // is two characters but six bytes. The surplus ones find an empty field and change
        // nothing. The text does not shrink during the loop, as the events are handled only in the
        // frame that follows.
        for (size_t i = 0; i < field.GetText().size(); ++i)
            engine::Input::QueueText({engine::TextInputEvent::Kind::Backspace, ""});
        engine::Input::QueueText({engine::TextInputEvent::Kind::Insert, name.typed});
        engine::Input::QueueText({engine::TextInputEvent::Kind::Submit, ""});
        Frames(1);
        StartMatchThroughThePanel("EndLess");
        Seconds(0.2f);
        EXPECT_EQ(gm->player->catName, name.stored);
        EXPECT_EQ(Settings().GetString("PlayerName"), name.stored);
        const std::string row = game::Hud::GetText(gm->leaderboardNames[3]);  // the player's row at the start
        // The name follows the first ". " of the row, after the rank. The dot that ends a
        // shortened name has no space behind it and is not mistaken for that separator.
        EXPECT_EQ(row.substr(row.find(". ") + 2), name.ranked);
        // Ends this round's match and brings back the home screen, so that the next name can be
        // typed and started.
        gm->playerObject->SetActive(false);
        ScreenTransition::Show(gm->deadScene);
        Frames(2);
    }
}

TEST_F(MenuSceneTest, TheSkinScreenMarksItsFirstOpeningAndShowsTheColourOnlyOnTheEquippedDefaultCard) {
    ASSERT_TRUE(gm->skinsButtonNewIcon->ActiveSelf());
    gm->getSkinsScene();
    Frames(1);
    EXPECT_TRUE(Shown(gm->skinsScene));
    EXPECT_FALSE(Shown(gm->deadScene));
    EXPECT_FALSE(gm->skinsButtonNewIcon->ActiveSelf());
    EXPECT_EQ(Settings().GetInt(gm->tuning.skinsNewIconPrefId, 0), 1);
    Seconds(1.5f);
    EXPECT_LT(skins->StripPosition(), -1000);  // the first opening slides the strip along
    SkinController* def = Skin("defaultSkin");
    ASSERT_TRUE(def->IsEquipped());
    EXPECT_TRUE(def->chooseColorPanel->ActiveSelf());
    // Unlocking a skin also equips it, which takes the default skin off and hides its colour panel
    // until the default is equipped again below.
    Skin("soldier")->unlockSkin();
    Frames(1);
    EXPECT_FALSE(def->chooseColorPanel->ActiveSelf());
    def->equipSkin();
    Frames(1);
    ASSERT_TRUE(def->chooseColorPanel->ActiveSelf());
    auto* selector = def->chooseColorPanel->GetComponent<game::ColorSelector>();
    selector->getNextColor();
    EXPECT_EQ(game::SaveManager::Instance()->state.defaultSkinColorId, 1);

    skins->closeSkinsScene();
    Seconds(0.5f);
    EXPECT_TRUE(Shown(gm->deadScene));
    gm->getSkinsScene();
    Frames(2);
    // Checked at once and again after 1.5 s, the time in which the first opening had moved the
    // strip past -1000, so a late slide would be caught too.
    EXPECT_FLOAT_EQ(skins->StripPosition(), 0);  // later openings do not slide
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(skins->StripPosition(), 0);
}

TEST_F(MenuSceneTest, TheArrowKeysPageThroughTheCardsAndTheStripFollowsAFocusedButton) {
    ads->Settings().fill = platform::DesktopAndroidSide::Fill::Never;  // no interstitial over the screen
    // Marks the opening slide as already played, so the strip rests on the first card and only the
    // key presses move it.
    Settings().SetInt("SlideToPosition" + gm->tuning.skinsNewIconPrefId + "Update", 1);
    gm->getSkinsScene();
    Seconds(0.5f);
    auto* nav = Scene().GetSystem<engine::ui::KeyNavigation>();
    ASSERT_NE(nav, nullptr);
    // The release is handled in the first of the frames that follow, so the next press counts as a
    // new one, and the 0.4 s let the strip reach its card before it is checked.
    auto press = [&](engine::Key key) {
        engine::Input::QueueKey(key, true);
        Frames(1);
        engine::Input::QueueKey(key, false);
        Seconds(0.4f);
    };
    const struct {
        engine::Key key;
        int card;
    } steps[] = {{engine::Key::Right, 1}, {engine::Key::Right, 2}, {engine::Key::Left, 1}, {engine::Key::PadDPadRight, 2}};
    // Starting from card 0 the strip goes to 1, 2, back to 1, and to 2 again, the last time by the
    // gamepad's directional pad.
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(skins->CenteredCard(), step.card);
        EXPECT_EQ(nav->FocusedButton(), nullptr) << "paging shows no focus ring";
    }
    // A button of the next card takes the focus (as Tab or an arrow gives it): the strip brings it in.
    nav->SetFocus(gm->skinsList[3]->Object().FindDescendant("RewardButton")->GetComponent<engine::ui::Button>());
    Seconds(0.4f);
    EXPECT_EQ(skins->CenteredCard(), 3);
    press(engine::Key::Left);
    ASSERT_NE(nav->FocusedButton(), nullptr) << "with a focus the arrows move the focus";
    EXPECT_EQ(skins->CenteredCard(), 2) << "and the strip follows it to the card it went to";
}

// The first video raises the count to 1 of 2 and starts a 24-hour wait; the second one unlocks the
// skin and replaces the ad panel with the unlock screen. The count is kept in the settings under
// the skin's name, while the save state counts rewarded videos on its own.
TEST_F(MenuSceneTest, TwoVideosUnlockAVideoSkinWithADayBetweenThem) {
    SkinController* gangsta = Skin("gangsta");
    ASSERT_TRUE(gangsta->isLocked);
    ASSERT_EQ(gangsta->adWatchCount, 2);
    gm->getSkinsScene();
    Frames(1);
    gangsta->doSkinAction();
    Frames(1);
    EXPECT_TRUE(Shown(skins->adPanel.root));
    EXPECT_EQ(game::Hud::GetText(skins->adPanel.Find("skinAdWatchCountText")), "(0/2)");
    EXPECT_TRUE(skins->adPanel.Find("skinAdReadyPanel")->ActiveSelf());

    skins->WatchSkinAd();
    Seconds(0.3f);
    EXPECT_EQ(Settings().GetInt("AdWatchCountgangsta", 0), 1);
    EXPECT_EQ(game::Hud::GetText(skins->adPanel.Find("skinAdWatchCountText")), "(1/2)");
    EXPECT_TRUE(skins->adPanel.Find("skinAdCooldownText")->ActiveInHierarchy());
    EXPECT_EQ(game::Hud::GetText(skins->adPanel.Find("skinAdCooldownText")), "24:00:00");
    // One second on the test's clock and a single frame are enough to change the text, so the
    // countdown comes from the clock and not from summed frame times.
    now += 1s;
    Frames(1);
    EXPECT_EQ(game::Hud::GetText(skins->adPanel.Find("skinAdCooldownText")), "23:59:59");
    EXPECT_EQ(game::SaveManager::Instance()->state.rewardedCount, 1);

    // Together with the second added above, the clock is now 24 h and 1 s past the first video,
    // just beyond the wait.
    now += 24h;
    Frames(1);  // the per-frame refresh notices the end of the wait
    EXPECT_FALSE(skins->adPanel.Find("skinAdCooldownText")->ActiveInHierarchy());
    EXPECT_TRUE(skins->adPanel.Find("skinAdReadyPanel")->ActiveSelf());
    skins->WatchSkinAd();
    Seconds(0.5f);
    EXPECT_FALSE(gangsta->isLocked);
    EXPECT_TRUE(Shown(skins->unlockScreen.root));
    EXPECT_EQ(skins->lastUnlockedSkin, gangsta);
    EXPECT_FALSE(Shown(skins->adPanel.root));
    EXPECT_EQ(game::SaveManager::Instance()->state.unlockedSkinCount, 1);
}

TEST_F(MenuSceneTest, AVideoClosedEarlyOrFailingGivesNoReward) {
    SkinController* gangsta = Skin("gangsta");
    gm->getSkinsScene();
    gangsta->doSkinAction();
    Frames(1);
    // The ad side's settings are changed in place, so the scene built earlier meets the new
    // behaviour at its next video.
    ads->Settings().videoMode = platform::DesktopAndroidSide::VideoMode::Close;
    skins->WatchSkinAd();
    Seconds(0.3f);
    EXPECT_EQ(Settings().GetInt("AdWatchCountgangsta", 0), 0);
    ads->Settings().fill = platform::DesktopAndroidSide::Fill::Never;
    skins->WatchSkinAd();  // the ad manager tells the player "暂无广告资源"
    Seconds(0.3f);
    EXPECT_EQ(Settings().GetInt("AdWatchCountgangsta", 0), 0);
    EXPECT_EQ(game::SaveManager::Instance()->state.rewardedCount, 0);
}

// The stored time lies 72 h ahead, so counting from it would mean waiting 96 h. Instead the stored
// time is replaced by the present one: the text shows 24:00:00, the setting decodes to `now`, and
// the second video is ready exactly 24 h later.
TEST_F(MenuSceneTest, AClockSetBackRestartsTheWaitFromNow) {
    SkinController* gangsta = Skin("gangsta");
    Settings().SetInt("AdWatchCountgangsta", 1);
    Settings().SetString("gangstaAdTime", game::SkinAdCooldown::Encode(now + 72h));  // watched "in the future"
    gm->getSkinsScene();
    gm->GetSkinAdPanel("gangsta", 2, gangsta);
    Frames(1);
    EXPECT_EQ(game::Hud::GetText(skins->adPanel.Find("skinAdCooldownText")), "24:00:00");
    EXPECT_EQ(game::SkinAdCooldown::Decode(Settings().GetString("gangstaAdTime")), now);
    now += 24h;
    Frames(1);
    EXPECT_TRUE(skins->adPanel.Find("skinAdReadyPanel")->ActiveSelf());
}

TEST_F(MenuSceneTest, SocialButtonsRotateAndUnlockTheirLockedSkinsAfterADelay) {
    ASSERT_TRUE(gm->facebookLikeButton->ActiveSelf());
    SkinController* soldier = Skin("soldier");  // the Facebook skin
    ASSERT_TRUE(soldier->isLocked);
    // The button rotates and the like is saved at once, but the skin stays locked for 1.2 s. The
    // checks sit on either side of that delay, at about 1.0 s and 1.4 s.
    gm->likeFacebook(1);
    EXPECT_TRUE(gm->twitterLikeButton->ActiveSelf());
    EXPECT_FALSE(gm->facebookLikeButton->ActiveSelf());
    EXPECT_TRUE(game::SaveManager::Instance()->state.facebookLiked);
    Seconds(1.0f);
    EXPECT_TRUE(soldier->isLocked);  // 1.2 s later
    Seconds(0.4f);
    EXPECT_FALSE(soldier->isLocked);
    EXPECT_TRUE(Shown(skins->unlockScreen.root));
    skins->closeSkinUnlockedScreen();
    Frames(1);

    SkinController* nurse = Skin("nurse");  // the Twitter skin, unlocked already: not announced again
    nurse->unlockSkin();
    gm->followTwitter(0);
    // Waits past the 1.2 s delay, since a shorter wait would pass even if the unlock screen were
    // still to come.
    Seconds(1.5f);
    EXPECT_FALSE(Shown(skins->unlockScreen.root));
    gm->SubscribeToYoutube(1);
    gm->FollowInstagram(1);
    // Facebook, Twitter, YouTube and Instagram take turns, so after the fourth the stored index
    // wraps round to 0 and the Facebook button is back.
    EXPECT_EQ(game::SaveManager::Instance()->state.socialButtonNextId, 0);
    EXPECT_TRUE(gm->facebookLikeButton->ActiveSelf());
}

TEST_F(MenuSceneTest, TheUnlockQueueShowsOneSkinAfterAnotherThenCloses) {
    // The queue holds positions in `skinsList`. Closing the unlock screen is what brings up the
    // next entry, so card 1 is shown first, card 7 after the first close, and the second close
    // finds the queue empty and hides the screen.
    gm->unlockedSkinList = {1, 7};
    gm->ShowNextUnlockedSkin();
    Seconds(0.3f);
    EXPECT_EQ(skins->lastUnlockedSkin, gm->skinsList[1]);
    skins->closeSkinUnlockedScreen();
    Seconds(0.3f);
    EXPECT_TRUE(Shown(skins->unlockScreen.root));
    EXPECT_EQ(skins->lastUnlockedSkin, gm->skinsList[7]);
    EXPECT_TRUE(gm->unlockedSkinList.empty());
    EXPECT_FALSE(gm->skinsList[7]->isLocked);
    skins->closeSkinUnlockedScreen();
    Seconds(0.5f);
    EXPECT_FALSE(Shown(skins->unlockScreen.root));
    // The name is cleared with the last close, so no old skin name is left on the hidden screen.
    EXPECT_EQ(game::Hud::GetText(skins->unlockScreen.Find("unlockedSkinNameText")), "");
}

TEST_F(MenuSceneTest, TheTutorialShowsItsTwoPagesAndEndsOnTheHomeScreen) {
    menus->getTutorialScene(false);
    Frames(1);
    EXPECT_TRUE(Shown(menus->tutorialScreen.root));
    EXPECT_FALSE(Shown(gm->deadScene));
    EXPECT_TRUE(menus->tutorialMobileAttack->tutorialParentObject->ActiveSelf());
    EXPECT_FALSE(menus->tutorialMobileUltimate->tutorialParentObject->ActiveSelf());
    menus->tutorialMobileAttack->OpenNextTutorial();
    EXPECT_FALSE(menus->tutorialMobileAttack->tutorialParentObject->ActiveSelf());
    EXPECT_TRUE(menus->tutorialMobileUltimate->tutorialParentObject->ActiveSelf());
    // The tutorial can be closed from its second page; the half second lets the change back to the
    // home screen finish.
    menus->CloseTutorial();
    Seconds(0.5f);
    EXPECT_FALSE(Shown(menus->tutorialScreen.root));
    EXPECT_TRUE(Shown(gm->deadScene));
}

TEST_F(MenuSceneTest, TheSkillPopupNamesTheSkinsUltimate) {
    SkinController* ninja = Skin("ninja");
    skins->OpenSkillPopup(ninja);
    Frames(1);
    EXPECT_TRUE(Shown(skins->skillPopup.root));
    EXPECT_EQ(skins->lastSkillTrigger, game::SkillLabels::Shared().Trigger(ninja->skillType));
    EXPECT_EQ(game::Hud::GetText(skins->skillPopup.Find("skillTutorialTitleText")),
              game::SkillLabels::Shared().Title(ninja->skillType));
    skins->CloseSkillPopup();
    // Closing is recorded as a trigger of its own, so the last trigger no longer names the skin's
    // ultimate.
    EXPECT_EQ(skins->lastSkillTrigger, "Return");
}

TEST_F(MenuSceneTest, RatingStoresTheChoiceAndNoGoesOnWithTheQueue) {
    menus->ApplyRateOffer(game::RateOfferShown::Offer::ShowPopup);
    Frames(1);
    EXPECT_TRUE(Shown(gm->ratePopUp));
    // An unlocked skin is left waiting behind the rating popup. Declining must show it next and
    // must not count as having rated.
    gm->unlockedSkinList = {1};
    menus->closeRatePopup();
    Seconds(0.3f);
    EXPECT_FALSE(Shown(gm->ratePopUp));
    EXPECT_TRUE(Shown(skins->unlockScreen.root));
    EXPECT_FALSE(gm->isRated);
    // Rating is stored in the settings as well as in the match controller, and it removes the rate
    // button from the screen.
    gm->rateGame(true);
    EXPECT_EQ(Settings().GetInt("GameRated", 0), 1);
    EXPECT_TRUE(gm->isRated);
    EXPECT_FALSE(Shown(gm->rateButton));
}

// ---------------------------------------------------------------- in a match

class MenuMatchTest : public RunningMatchFixture {};

TEST_F(MenuMatchTest, TheScreenshotButtonSlidesInOnceAfterThreeSecondsAlive) {
    MenusFlow& menus = *MenusFlow::Instance();
    EXPECT_FLOAT_EQ(menus.screenshotButtonX, MenusFlow::kButtonOut);
    // Checks just before the limit that the button is still out, so that an opening which comes
    // too early fails here; the next wait then needs it to open past 3 s.
    ASSERT_TRUE(RunFramesUntil([&] { return gm->playerDieTime > 2.5f; }));
    EXPECT_FALSE(gm->screenShotButtonOpened);
    ASSERT_TRUE(RunFramesUntil([&] { return gm->screenShotButtonOpened; }, 2));
    EXPECT_GT(gm->playerDieTime, 3);
    ASSERT_TRUE(RunFramesUntil([&] { return menus.screenshotButtonX == MenusFlow::kButtonIn; }, 2));

    menus.takeScreenshot();
    Frames(2);
    EXPECT_TRUE(gm->screenshotTaken);
    EXPECT_TRUE(menus.isFlashing);
    float peak = 0;
    ASSERT_TRUE(RunFramesUntil([&] {
        // The highest value is gathered while the flash runs, because the alpha has moved on from
        // its peak by the time the flash ends.
        peak = std::max(peak, menus.flashAlpha);
        return !menus.isFlashing;
    }, 2));
    EXPECT_FLOAT_EQ(peak, MenusFlow::kFlashPeak);
    EXPECT_TRUE(RunFramesUntil([&] { return menus.screenshotButtonX == MenusFlow::kButtonOut; }, 2));
    // The player is still past three seconds alive, so the opening condition alone would bring the
    // button back; about two more seconds of frames show that it stays out.
    Frames(120);
    EXPECT_FLOAT_EQ(menus.screenshotButtonX, MenusFlow::kButtonOut);  // one slide-in per match
}

// The call itself takes the first step, 7.5 units from 32 down to 24.5, which overshoots the
// resting place. The next frame puts the button on exactly 30.
TEST_F(MenuMatchTest, AnOpeningSlideFrom32StepsTo24Point5ThenSettlesAt30) {
    MenusFlow& menus = *MenusFlow::Instance();
    menus.screenshotButtonX = 32;
    menus.SlideScreenshotButton(true);
    EXPECT_FLOAT_EQ(menus.screenshotButtonX, 24.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(menus.screenshotButtonX, 30);
}

TEST_F(MenuMatchTest, PStopsTheMatchsClockAndResumesIt) {
    game::PauseFlow& pause = *game::PauseFlow::Instance();
    // Press and release are sent in separate frames, so the key is seen going down once and the
    // pause is toggled once.
    engine::Input::QueueKey(engine::Key::P, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::P, false);
    Frames(1);
    ASSERT_TRUE(pause.IsPaused());
    EXPECT_EQ(engine::Time::Scale(), 0);
    float survived = gm->playerDieTime;
    // Frames go on running during the pause, but with a time scale of 0 they add nothing to the
    // time survived.
    Frames(30);
    EXPECT_FLOAT_EQ(gm->playerDieTime, survived);
    EXPECT_TRUE(Shown(pause.screen.root));
    pause.ToggleSound();
    EXPECT_EQ(Settings().GetInt(game::PauseFlow::kSoundKey, 1), 0);
    // The second toggle puts the sound setting back as it was.
    pause.ToggleSound();
    // The gamepad's start button ends a pause that the keyboard began; the survival time then
    // grows again from where it stood.
    engine::Input::QueueKey(engine::Key::PadStart, true);
    Frames(1);
    engine::Input::QueueKey(engine::Key::PadStart, false);
    Frames(2);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_GT(gm->playerDieTime, survived);
}
