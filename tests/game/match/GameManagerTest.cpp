/*
 * Checks the GameManager controller from its creation through the start step, the countdown, the
 * stage target, the back key, the zoom and the random colours. A test that needs an earlier save
 * stores it first, then adds the save manager, then the controller, whose scene references are
 * filled in by a lambda. Some tests look at the result of creation alone, some run one scene tick
 * to reach the start step, and the others call a single step such as UpdateCountdown by hand.
 * Results are read from live fields, from scene objects and from the stored settings, because
 * memory and storage may differ on purpose.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ui/Hud.h"
#include "game/match/MatchFixture.h"
#include "game/match/flows/FlowEvents.h"

using game::GameManager;
using game::GameModel;
using game::SaveState;
using game::SkinController;

namespace {

// Reads the save back from the settings, undoing the encryption and then the serialization, so a
// test sees what was really stored and not the state held in memory by the SaveManager.
SaveState Stored(engine::StoredSettings& settings) {
    return game::Helper::Deserialize(game::Helper::Decrypt(settings.GetString(game::SaveManager::kSaveKey)));
}

}  // namespace

// Shared helpers for the controller tests. Tests add the save manager before the game manager,
// because creation already reads the save and may write to it.
class GameManagerTest : public MatchFixture {
protected:
    // Skin cards under one parent: a locked progress skin, the default skin, a watch-ad skin.
    engine::SceneObject& Skins() {
        engine::SceneObject& parent = Scene().CreateObject("Skins");
        // The order of the cards is part of the contract: tests address them as skinsList[0]
        // foxer, [1] defaultSkin and [2] gangsta. A new card belongs at the end, and the tests
        // that expect three skins must then follow.
        AddCard(parent, "foxer", [](SkinController& s) { s.killProgressCount = 20; });
        AddCard(parent, "defaultSkin", [](SkinController& s) {
            s.isDefaultSkin = true;
            s.skinColor = {0.9f, 0.6f, 0.3f, 1};
        });
        AddCard(parent, "gangsta", [](SkinController& s) {
            s.isWatchAdSkin = true;
            s.adWatchCount = 2;
        });
        return parent;
    }

    engine::SceneObject& TextObject(const std::string& name) {
        engine::SceneObject& o = Scene().CreateObject(name);
        o.AddComponent<engine::ui::Text>();
        return o;
    }
};

// ---------------------------------------------------------------- creation

TEST_F(GameManagerTest, FirstControllerStaysInstanceAndASecondDestroysItself) {
    // While one controller is the Instance, a later one destroys itself. Tests that loop over
    // several controllers therefore replace the whole scene in each round.
    AddSaveManager();
    GameManager& first = AddGameManager();
    GameManager& second = AddGameManager();
    EXPECT_EQ(GameManager::Instance, &first);
    // The reference is still read after the object destroyed itself, so this relies on the
    // destroyed component staying readable at least until here.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Time::VSyncCount(), 0);
}

// With no equipped name in the save, creation picks the card marked isDefaultSkin, not simply the
// first card, and writes its name to the settings straight away. Only that card's equipped area is
// on.
TEST_F(GameManagerTest, ASaveWithoutEquippedSkinGetsTheFirstDefaultSkinStored) {
    AddSaveManager();
    engine::SceneObject& skins = Skins();
    GameManager& gm = AddGameManager([&](GameManager& g) { g.skinsParent = &skins; });
    // Stops the test here if a card is missing, since the lines below index the list.
    ASSERT_EQ(gm.skinsList.size(), 3u);
    EXPECT_EQ(Stored(Settings()).equippedSkinName, "defaultSkin");
    EXPECT_TRUE(gm.skinsList[1]->IsEquipped());
    EXPECT_TRUE(gm.skinsList[1]->equippedArea->ActiveSelf());
    EXPECT_FALSE(gm.skinsList[0]->equippedArea->ActiveSelf());
}

// The fallback to the default skin is for an empty choice only. A name that matches no card equips
// nothing, and the stored name is left as it was instead of being replaced.
TEST_F(GameManagerTest, AnEquippedNameThatMatchesNoSkinLeavesEverySkinUnequipped) {
    SaveState state;
    state.equippedSkinName = "nobody";
    StoreSave(state);
    AddSaveManager();
    engine::SceneObject& skins = Skins();
    GameManager& gm = AddGameManager([&](GameManager& g) { g.skinsParent = &skins; });
    for (SkinController* skin : gm.skinsList) {
        EXPECT_FALSE(skin->IsEquipped()) << skin->skinName;
        EXPECT_FALSE(skin->equippedArea->ActiveSelf()) << skin->skinName;
    }
    EXPECT_EQ(Stored(Settings()).equippedSkinName, "nobody");
}

TEST_F(GameManagerTest, SkinListsCopyLocksColoursAndAdSkins) {
    SaveState state;
    // A saved record with isLocked false, which must win over the lock of the foxer card.
    state.skinsStatus.push_back({std::string("foxer"), false});
    StoreSave(state);
    AddSaveManager();
    engine::SceneObject& skins = Skins();
    GameManager& gm = AddGameManager([&](GameManager& g) { g.skinsParent = &skins; });
    EXPECT_FALSE(gm.skinsList[0]->isLocked);
    ASSERT_EQ(gm.adSkinsList.size(), 1u);
    EXPECT_EQ(gm.adSkinsList[0]->skinName, "gangsta");
    ASSERT_EQ(gm.skinRefList.size(), 3u);
    // GetSkin compares names exactly: a different capital letter or an empty name gives a null
    // pointer, so callers have to check the result.
    const game::SkinRefList* ref = gm.GetSkin("defaultSkin");
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->skinColor, (engine::Color{0.9f, 0.6f, 0.3f, 1}));
    EXPECT_EQ(gm.GetSkin("DefaultSkin"), nullptr);
    EXPECT_EQ(gm.GetSkin(""), nullptr);
}

TEST_F(GameManagerTest, ASkinMissingFromTheSaveGetsALockedRecordAndKeepsItsSceneLock) {
    AddSaveManager();
    engine::SceneObject& parent = Scene().CreateObject("Skins", nullptr, false);  // the skins screen is hidden
    AddCard(parent, "ninja", [](SkinController& s) { s.isLocked = false; });
    // The controller must find cards under an inactive parent too; otherwise skinsList would be
    // empty and no record would be written.
    GameManager& gm = AddGameManager([&](GameManager& g) { g.skinsParent = &parent; });
    EXPECT_FALSE(gm.skinsList[0]->isLocked);
    SaveState stored = Stored(Settings());
    auto it = std::find_if(stored.skinsStatus.begin(), stored.skinsStatus.end(),
                           [](const SaveState::SkinStatus& s) { return s.name == "ninja"; });
    ASSERT_NE(it, stored.skinsStatus.end());
    EXPECT_TRUE(it->isLocked);
}

TEST_F(GameManagerTest, TheSkinsNewIconShowsOnlyWhileItsMarkerIsZero) {
    for (int marker : {0, 1}) {
        // A fresh scene per round gets rid of the last controller, which would otherwise still be
        // the Instance and make the new one destroy itself.
        scene_ = std::make_unique<engine::Scene>();
        Settings().SetInt("build9", marker);
        AddSaveManager();
        // The icon starts in the opposite of the expected state, hidden for marker 0 and shown for
        // marker 1, so the check passes only if the controller really sets it.
        engine::SceneObject& icon = Scene().CreateObject("NewIcon", nullptr, marker == 0 ? false : true);
        AddGameManager([&](GameManager& g) { g.skinsButtonNewIcon = &icon; });
        EXPECT_EQ(icon.ActiveSelf(), marker == 0) << marker;
    }
}

// One row of the catch-up table: goal sets up the card, records fills the save, and queued tells
// whether the card must end up in unlockedSkinList.
struct CatchUpCase {
    const char* name;
    std::function<void(SkinController&)> goal;
    std::function<void(SaveState&)> records;
    bool queued;
};

TEST_F(GameManagerTest, LockedSkinsWhoseGoalTheSavedRecordsMeetAreQueued) {
    // The comparisons are not alike. Kills, one-game kills and score are met at equality (20 of 20
    // counts, 19 does not), while survival time and combo must be exceeded: 60 seconds against a
    // goal of 60 is not enough, 61 is. Only the first goal set on a card is judged, so a kill goal
    // of 50 with no kills blocks a score goal of 1 despite a best score of 9999. A card without a
    // goal is not queued.
    const CatchUpCase cases[] = {
        {"kills reached", [](SkinController& s) { s.killProgressCount = 20; }, [](SaveState& r) { r.totalKillCount = 20; }, true},
        {"kills short", [](SkinController& s) { s.killProgressCount = 20; }, [](SaveState& r) { r.totalKillCount = 19; }, false},
        {"one-game kills", [](SkinController& s) { s.oneGameKillCount = 5; }, [](SaveState& r) { r.bestKill = 5; }, true},
        {"score reached", [](SkinController& s) { s.scoreCount = 500; }, [](SaveState& r) { r.bestScore = 500; }, true},
        {"survive equal", [](SkinController& s) { s.surviveTime = 60; }, [](SaveState& r) { r.bestSurviveTime = 60; }, false},
        {"survive above", [](SkinController& s) { s.surviveTime = 60; }, [](SaveState& r) { r.bestSurviveTime = 61; }, true},
        {"combo equal", [](SkinController& s) { s.maxComboCount = 5; }, [](SaveState& r) { r.bestMaxCombo = 5; }, false},
        {"combo above", [](SkinController& s) { s.maxComboCount = 5; }, [](SaveState& r) { r.bestMaxCombo = 6; }, true},
        {"first goal decides", [](SkinController& s) { s.killProgressCount = 50; s.scoreCount = 1; },
         [](SaveState& r) { r.bestScore = 9999; }, false},
        {"no goal", [](SkinController&) {}, [](SaveState& r) { r.bestScore = 9999; }, false},
    };
    for (const CatchUpCase& c : cases) {
        scene_ = std::make_unique<engine::Scene>();
        SaveState state;
        c.records(state);
        StoreSave(state);
        AddSaveManager();
        engine::SceneObject& parent = Scene().CreateObject("Skins");
        // The default skin takes index 0, which puts the card under test at index 1. The queue
        // holds indexes into skinsList, hence the expected value 1.
        AddCard(parent, "defaultSkin", [](SkinController& s) { s.isDefaultSkin = true; });
        AddCard(parent, "goal", c.goal);
        GameManager& gm = AddGameManager([&](GameManager& g) { g.skinsParent = &parent; });
        std::vector<int> expected;
        if (c.queued) expected.push_back(1);
        EXPECT_EQ(gm.unlockedSkinList, expected) << c.name;
    }
}

// ---------------------------------------------------------------- before the first frame

TEST_F(GameManagerTest, TheFirstStartShowsTheFirstPlayScreenWithoutStoringTheFlag) {
    AddSaveManager();
    engine::SceneObject& main = Scene().CreateObject("mainScene", nullptr, false);
    engine::SceneObject& dead = Scene().CreateObject("deadScene");
    engine::SceneObject& inGame = Scene().CreateObject("inGameScene");
    AddGameManager([&](GameManager& g) {
        g.mainScene = &main;
        g.deadScene = &dead;
        g.inGameScene = &inGame;
    });
    // The capture has to exist before the tick, because the message is logged during it.
    engine::LogCapture log;
    Scene().Tick(1.0f / 60);
    EXPECT_TRUE(log.Contains("第一次进入游戏"));
    EXPECT_TRUE(main.ActiveSelf());
    EXPECT_FALSE(dead.ActiveSelf());
    EXPECT_FALSE(inGame.ActiveSelf());
    // The flag is cleared in memory only. The stored copy still says first play until something
    // else writes the save, so quitting now would show the first-play screen again.
    EXPECT_FALSE(game::SaveManager::Instance()->state.isFirstPlay);
    EXPECT_TRUE(Stored(Settings()).isFirstPlay);
}

// On later starts the screen named deadScene serves as the home screen. Kills and scores are shown
// as plain numbers, times get an "s" behind them and combos an "x" in front.
TEST_F(GameManagerTest, ALaterStartShowsTheHomeScreenWithTheLastAndBestResults) {
    SaveState state;
    state.isFirstPlay = false;
    state.lastKill = 3;
    state.lastScore = 1234;
    state.lastSurviveTime = 75;
    state.lastMaxCombo = 4;
    state.bestKill = 9;
    state.bestScore = 56789;
    state.bestSurviveTime = 301;
    state.bestMaxCombo = 12;
    StoreSave(state);
    AddSaveManager();
    engine::SceneObject& main = Scene().CreateObject("mainScene");
    engine::SceneObject& dead = Scene().CreateObject("deadScene", nullptr, false);
    engine::SceneObject& play = Scene().CreateObject("defaultPlayButton", nullptr, false);
    std::vector<engine::SceneObject*> texts;
    // The names here, the assignments texts[0] to texts[7] and the expected strings share one
    // order: last kill, score, time and combo, then the same four for the best results. Change
    // them together.
    for (const char* n : {"lk", "ls", "lt", "lc", "bk", "bs", "bt", "bc"}) texts.push_back(&TextObject(n));
    AddGameManager([&](GameManager& g) {
        g.mainScene = &main;
        g.deadScene = &dead;
        g.defaultPlayButton = &play;
        g.lastKillText = texts[0];
        g.lastPlayerScoreText = texts[1];
        g.lastSurviveTimeText = texts[2];
        g.lastMaxComboText = texts[3];
        g.bestKillText = texts[4];
        g.bestPlayerScoreText = texts[5];
        g.bestSurviveTimeText = texts[6];
        g.bestMaxComboText = texts[7];
    });
    Scene().Tick(1.0f / 60);
    EXPECT_TRUE(dead.ActiveSelf());
    EXPECT_FALSE(main.ActiveSelf());
    EXPECT_TRUE(play.ActiveSelf());
    const char* expected[] = {"3", "1234", "75s", "x4", "9", "56789", "301s", "x12"};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(game::Hud::GetText(texts[i]), expected[i]) << i;
}

// Covers the rest of the start step: at least 60 bot names, none empty and none twice, a session
// counter raised from 4 to 5, the rated flag taken from the settings, and a full back-button
// timer.
TEST_F(GameManagerTest, BeforeTheFirstFrameTheNamesLoadAndTheSessionIsCounted) {
    Settings().SetInt("SessionCount", 4);
    Settings().SetInt("GameRated", 1);
    AddSaveManager();
    GameManager& gm = AddGameManager();
    Scene().Tick(1.0f / 60);
    EXPECT_GE(gm.pNames.size(), 60u);
    std::set<std::string> unique(gm.pNames.begin(), gm.pNames.end());
    EXPECT_EQ(unique.size(), gm.pNames.size());
    for (const auto& name : gm.pNames) EXPECT_FALSE(name.empty());
    EXPECT_EQ(Settings().GetInt("SessionCount"), 5);
    EXPECT_TRUE(gm.isRated);
    EXPECT_TRUE(gm.isStartBiggerReady);
    EXPECT_FLOAT_EQ(gm.backButtonTimer, gm.tuning.backButtonCooldown);
}

TEST_F(GameManagerTest, ExactlyOneSocialButtonIsShownByTheSavedNextId) {
    // Ids 0 to 3 pick the button of that number. Ids outside the range, here 4 and -1, fall back
    // to button 0, so a damaged or outdated save still shows one button.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (auto [nextId, shown] : cases) {
        scene_ = std::make_unique<engine::Scene>();
        SaveState state;
        state.socialButtonNextId = nextId;
        StoreSave(state);
        AddSaveManager();
        engine::SceneObject* buttons[4];
        for (int i = 0; i < 4; ++i) buttons[i] = &Scene().CreateObject("social" + std::to_string(i));
        AddGameManager([&](GameManager& g) {
            g.facebookLikeButton = buttons[0];
            g.twitterLikeButton = buttons[1];
            g.youtubeButton = buttons[2];
            g.instagramButton = buttons[3];
        });
        Scene().Tick(1.0f / 60);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->ActiveSelf(), i == shown) << nextId << " button " << i;
    }
}

// ---------------------------------------------------------------- the countdown

class CountdownTest : public GameManagerTest {
protected:
    // Builds a running countdown with the lottery panel hidden and the match screen and player
    // shown, the states that the end of a match turns round. The pointers refer to objects of the
    // scene and are only good as long as it is.
    void SetUp() override {
        GameManagerTest::SetUp();
        AddSaveManager();
        inGame_ = &Scene().CreateObject("inGameScene");
        lottery_ = &Scene().CreateObject("LotteryReward", nullptr, false);
        player_ = &Scene().CreateObject("Player");
        label_ = &TextObject("overTime");
        failed_ = &TextObject("failed");
        // A marker text: if it is still there after the match ended, the mode did not write a
        // score text.
        game::Hud::SetText(failed_, "before");
        gm_ = &AddGameManager([&](GameManager& g) {
            g.inGameScene = inGame_;
            g.LotteryReward = lottery_;
            g.playerObject = player_;
            g.overTime = label_;
            g.gameFailedSceneScoreText = failed_;
        });
        gm_->isShowTime = true;
        // Turns the request event into a visible panel, so tests can read lottery_->ActiveSelf().
        // The handle is a member so that it lives on after SetUp.
        lotteryAsked_ = Scene().Events().Subscribe<game::LotteryRequested>(
            [this](const game::LotteryRequested&) { lottery_->SetActive(true); });
    }
    engine::SceneObject *inGame_, *lottery_, *player_, *label_, *failed_;
    GameManager* gm_;
    engine::Subscription lotteryAsked_;
};

// The label rounds to the nearest second instead of cutting off: 179.5 shows 180, 179.4 shows 179,
// and 0.4 already shows 0 while the match is still running.
TEST_F(CountdownTest, TheLabelShowsTheWholeSecondsLeft) {
    const std::pair<float, const char*> cases[] = {{180, "剩余时间 180s"}, {179.5f, "剩余时间 180s"},
                                                   {179.4f, "剩余时间 179s"}, {0.4f, "剩余时间 0s"}};
    for (auto [left, text] : cases) {
        gm_->timer = left;
        // A frame of length zero takes nothing off the timer, so the label shows exactly the value
        // set above.
        Frame(0);
        gm_->UpdateCountdown();
        EXPECT_EQ(game::Hud::GetText(label_), text) << left;
    }
}

// The end needs a timer strictly below zero. Here 0.1 minus 0.1 gives 0 and the match goes on; the
// next 1/60 second ends it. Ending also refills the timer to 180 and switches isShowTime off,
// which keeps the end from running again on the next frame.
TEST_F(CountdownTest, TheMatchEndsOnTheFirstFrameBelowZeroNotAtZero) {
    gm_->timer = 0.1f;
    Frame(0.1f);
    gm_->UpdateCountdown();
    EXPECT_TRUE(gm_->isShowTime);
    EXPECT_FLOAT_EQ(gm_->timer, 0);
    EXPECT_TRUE(inGame_->ActiveSelf());
    Frame(1.0f / 60);
    gm_->UpdateCountdown();
    EXPECT_FALSE(gm_->isShowTime);
    EXPECT_FLOAT_EQ(gm_->timer, 180);
    EXPECT_FALSE(inGame_->ActiveSelf());
    EXPECT_FALSE(player_->ActiveSelf());
    EXPECT_TRUE(lottery_->ActiveSelf());
}

TEST_F(CountdownTest, TheMatchOverScoreTextFollowsTheMode) {
    // The level mode prints the stored stage number, not the score, so the 321 set below must not
    // appear in that case.
    Settings().SetInt("LEVEL", 4);
    const std::pair<GameModel, const char*> cases[] = {{GameModel::TIME, "321"}, {GameModel::ENDLESS, "321"},
                                                       {GameModel::LEVEL, "当前关卡：4"}, {GameModel::SURVIVE, "before"}};
    for (auto [mode, text] : cases) {
        game::Hud::SetText(failed_, "before");
        gm_->gameModel = mode;
        gm_->playerScore = 321;
        // The end of the previous round switched the countdown off and refilled the timer, so both
        // are set again. With 0.01 left, a frame of 0.05 goes below zero at once. The match screen
        // stays hidden after the first round, and the countdown still runs.
        gm_->isShowTime = true;
        gm_->timer = 0.01f;
        Frame(0.05f);
        gm_->UpdateCountdown();
        EXPECT_EQ(game::Hud::GetText(failed_), text) << static_cast<int>(mode);
    }
}

TEST_F(CountdownTest, WithoutAStoredStageTheLevelModeShowsStageZero) {
    gm_->gameModel = GameModel::LEVEL;
    gm_->timer = 0.01f;
    Frame(0.05f);
    gm_->UpdateCountdown();
    EXPECT_EQ(game::Hud::GetText(failed_), "当前关卡：0");
}

TEST_F(CountdownTest, NothingHappensWhileTheCountdownIsOff) {
    gm_->isShowTime = false;
    gm_->timer = 0.01f;
    Frame(1);
    gm_->UpdateCountdown();
    EXPECT_FLOAT_EQ(gm_->timer, 0.01f);
    EXPECT_FALSE(lottery_->ActiveSelf());
}

// ---------------------------------------------------------------- the stage target

class StageTargetTest : public GameManagerTest {
protected:
    // Stage 3 with the match screen up. currentLevel and the stored LEVEL are set to the same
    // number by hand because the win text shows a stage and the win also writes one.
    void SetUp() override {
        GameManagerTest::SetUp();
        AddSaveManager();
        inGame_ = &Scene().CreateObject("inGameScene");
        success_ = &TextObject("success");
        gm_ = &AddGameManager([&](GameManager& g) {
            g.inGameScene = inGame_;
            g.gameSuccessSceneScoreText = success_;
        });
        gm_->gameModel = GameModel::LEVEL;
        gm_->isShowLevel = true;
        gm_->currentLevel = 3;
        Settings().SetInt("LEVEL", 3);
    }
    engine::SceneObject *inGame_, *success_;
    GameManager* gm_;
};

// The target must be beaten, not just reached: in stage 3 a score of 1500 is not a win and 1501
// is. Stage 1 is won at 501 further down, which fits 500 points per stage.
TEST_F(StageTargetTest, AScoreOfExactlyTheTargetDoesNotWin) {
    gm_->playerScore = 1500;
    gm_->CheckStageTarget();
    EXPECT_TRUE(gm_->isShowLevel);
    EXPECT_EQ(Settings().GetInt("LEVEL"), 3);
}

TEST_F(StageTargetTest, OnePointAboveWinsAndAdvancesTheStoredStageAtOnce) {
    gm_->playerScore = 1501;
    gm_->CheckStageTarget();
    EXPECT_FALSE(gm_->isShowLevel);
    EXPECT_EQ(game::Hud::GetText(success_), "成功通过关卡 3");
    EXPECT_EQ(Settings().GetInt("LEVEL"), 4);
    // The win cleared isShowLevel, so a second call with the same score does nothing. Without that
    // guard the stored stage would climb on each frame after a win.
    gm_->CheckStageTarget();
    EXPECT_EQ(Settings().GetInt("LEVEL"), 4);
}

TEST_F(StageTargetTest, NoWinWhileTheMatchScreenIsHidden) {
    inGame_->SetActive(false);
    gm_->playerScore = 99999;
    gm_->CheckStageTarget();
    EXPECT_TRUE(gm_->isShowLevel);
}

// The stage also advances outside the level mode, but the success text is left empty. LEVEL is
// deleted first so that the stored 2 cannot stem from the 3 written in SetUp.
TEST_F(StageTargetTest, OtherModesAdvanceTheStageWithoutTheText) {
    gm_->gameModel = GameModel::ENDLESS;
    Settings().DeleteKey("LEVEL");
    gm_->currentLevel = 1;
    gm_->playerScore = 501;
    gm_->CheckStageTarget();
    EXPECT_EQ(game::Hud::GetText(success_), "");
    EXPECT_EQ(Settings().GetInt("LEVEL"), 2);
}

// ---------------------------------------------------------------- back key and zoom

class BackKeyTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        AddSaveManager();
        gm_ = &AddGameManager();
        // Normally the start step fills this timer. These tests call HandleBackKey directly, so it
        // is filled here.
        gm_->backButtonTimer = gm_->tuning.backButtonCooldown;
    }
    // Plays one frame: queue the key state, let NewFrame take it in, set the frame length, then
    // handle the key. A Step(false) between two presses releases the key, so the second one is a
    // new press and not a held key.
    void Step(bool press, float dt = 0.1f) {
        engine::Input::QueueKey(engine::Key::AndroidBack, press);
        engine::Input::NewFrame();
        Frame(dt);
        gm_->HandleBackKey();
    }
    GameManager* gm_;
};

TEST_F(BackKeyTest, TheControllersBIsTheBackKeyOnlyOutsideAMatch) {
    engine::SceneObject& hud = Scene().CreateObject("inGameScene");
    gm_->inGameScene = &hud;
    // Press and release with the pad button, followed by a 3-second frame that keeps the two calls
    // of this lambda apart.
    auto press = [this] {
        engine::Input::QueueKey(engine::Key::PadB, true);
        engine::Input::NewFrame();
        Frame(0.1f);
        gm_->HandleBackKey();
        engine::Input::QueueKey(engine::Key::PadB, false);
        engine::Input::NewFrame();
        Frame(3);
        gm_->HandleBackKey();
    };
    press();
    EXPECT_EQ(gm_->toastCount, 0);  // the match screen is up: B is the ultimate
    hud.SetActive(false);
    press();
    EXPECT_EQ(gm_->toastCount, 1);
}

// The presses are 0.2 seconds apart. The second falls into the running cooldown, so the toast is
// counted once and backButtonPressed stays set.
TEST_F(BackKeyTest, TwoPressesWithinTheCooldownShowTheToastOnce) {
    engine::LogCapture log;
    Step(true);
    Step(false);
    Step(true);
    EXPECT_EQ(gm_->toastCount, 1);
    EXPECT_TRUE(gm_->backButtonPressed);
    EXPECT_TRUE(log.Contains(gm_->tuning.closeToastText));
}

TEST_F(BackKeyTest, APressAfterTheCooldownShowsTheToastAgain) {
    Step(true);
    Step(false);
    // The cast drops any fraction of a step, and the two extra frames make up for it and for
    // rounding in the timer. A cooldown of 2 seconds, for example, would give 22 frames of 0.1
    // seconds.
    int frames = static_cast<int>(gm_->tuning.backButtonCooldown / 0.1f) + 2;
    for (int i = 0; i < frames; ++i) Step(false);
    EXPECT_FALSE(gm_->backButtonPressed);
    EXPECT_FLOAT_EQ(gm_->backButtonTimer, gm_->tuning.backButtonCooldown);
    Step(true);
    EXPECT_EQ(gm_->toastCount, 2);
}

// The controller is given only the toast object, so it has to find the label among the toast's
// children, even though the toast starts hidden.
TEST_F(BackKeyTest, TheToastLabelShowsTheCloseText) {
    engine::SceneObject& toast = Scene().CreateObject("Toast", nullptr, false);
    engine::SceneObject& text = Scene().CreateObject("Text", &toast);
    text.AddComponent<engine::ui::Text>();
    gm_->toast = &toast;
    Step(true);
    EXPECT_TRUE(toast.ActiveSelf());
    EXPECT_EQ(game::Hud::GetText(&text), gm_->tuning.closeToastText);
}

TEST_F(GameManagerTest, TheZoomIsLeftAloneWhileThePlayerBodySizeIsZero) {
    AddSaveManager();
    GameManager& gm = AddGameManager();
    engine::SceneObject& cameraObject = Scene().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // 7 lies outside the range of 8 to 14 passed below, so even a small step towards a target
    // would show up.
    camera.orthographicSize = 7;
    gm.playerBodySize = 0;
    gm.UpdateZoom(camera, 8, 14);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7);
}

// ZoomTarget maps the smallest body to the first size and the largest to the second. One call of
// UpdateZoom covers a fifth of the remaining distance: from 8 towards 14 that is 8 + 0.2 * 6 =
// 9.2.
TEST_F(GameManagerTest, TheZoomMovesAFifthOfTheWayTowardsTheSizeOfThePlayer) {
    AddSaveManager();
    GameManager& gm = AddGameManager();
    engine::SceneObject& cameraObject = Scene().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 8;
    gm.playerBodySize = gm.tuning.maxBodySize;
    EXPECT_FLOAT_EQ(gm.ZoomTarget(8, 14, gm.tuning.minBodySize), 8);
    EXPECT_FLOAT_EQ(gm.ZoomTarget(8, 14, gm.tuning.maxBodySize), 14);
    gm.UpdateZoom(camera, 8, 14);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8 + 0.2f * 6);
}

TEST_F(GameManagerTest, RandomColoursComeFromThePalette) {
    AddSaveManager();
    GameManager& gm = AddGameManager();
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        engine::Color c = gm.getRandomColor();
        auto it = std::find(gm.tuning.colorList.begin(), gm.tuning.colorList.end(), c);
        ASSERT_NE(it, gm.tuning.colorList.end());
        // Collects palette indexes, not colours. std::find returns the first match, so a colour
        // listed twice in the palette would leave its second index unseen and fail the size check
        // below.
        seen.insert(static_cast<int>(it - gm.tuning.colorList.begin()));
    }
    EXPECT_EQ(seen.size(), gm.tuning.colorList.size());
}
