/*
 * Assembles the whole match scene over a folder of stored settings and checks what the player
 * meets: the start screens, the crowd, the way into a match, sounds, buttons and services.
 * MatchScene::Build creates the objects and fills the singletons, so it runs before the tests
 * reach into GameManager, PoolManager or the flows, and a save or setting that the start should
 * read is stored before it. Time passes only through Scene().Tick, in steps of 1/60 s, which makes
 * 30 ticks half a second. Presses go either straight to a button or flow, or as queued pointer
 * events through the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/Slot.h"
#include "game/MatchScene.h"
#include "game/control/PoolManager.h"
#include "game/match/FighterLedger.h"
#include "game/fighter/Cat.h"
#include "game/ui/Hud.h"
#include "game/match/StartGameScene.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "engine/ui/Button.h"
#include "game/skins/SkinCatalog.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/SDKManager.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/SocialPlatformsManager.h"
#include "game/social/Utils.h"
#include "game/match/MatchFixture.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ChangeScaleForButton.h"
#include "game/ui/ClickedSkeletonButtonAnim.h"

using game::GameManager;
using game::MatchScene;
using game::PoolManager;

class MatchSceneTest : public MatchFixture {
protected:
    // The arena and crowd keep their normal size here; a test that needs another size calls
    // MatchScene::Build itself.
    void Build(const game::MatchPrefabs& prefabs) {
        MatchScene::Build(Scene(), prefabs, game::MatchTuning::Load(), game::SkinCatalog::Load());
    }
};

TEST_F(MatchSceneTest, TheSceneBootsWithTheSaveFirstAndTheControllerAsInstance) {
    Build(game::MatchPrefabs::Placeholders());
    ASSERT_NE(game::SaveManager::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance, nullptr);
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.skinsList.size(), game::SkinCatalog::Load().skins.size());
    // On a fresh folder the save must already have one status per skin of the catalog, without a
    // frame having run.
    EXPECT_EQ(game::SaveManager::Instance()->state.skinsStatus.size(), gm.skinsList.size());
    EXPECT_EQ(game::SaveManager::Instance()->state.equippedSkinName, "defaultSkin");
    ASSERT_NE(PoolManager::Instance, nullptr);
    // One place more than NUMBER_OF_CATS, which counts the bots alone; the extra one is for the
    // player.
    EXPECT_EQ(PoolManager::Instance->GetObjectPool("Cat")->MaximumInstances(), GameManager::NUMBER_OF_CATS + 1);
    EXPECT_GE(PoolManager::Instance->GetObjectPool("Piece")->MaximumInstances(),
              GameManager::NUMBER_OF_SPAWNINGPIECES + 8);
    EXPECT_NE(Scene().FindAny("[Cat]"), nullptr);
    EXPECT_NE(Scene().FindAny("[Piece]"), nullptr);
    EXPECT_NE(gm.follow2DCamera, nullptr);
    EXPECT_EQ(gm.leaderboardNames.size(), 4u);
}

TEST_F(MatchSceneTest, AFreshDataFolderShowsTheFirstPlayScreen) {
    // The placeholder fighters let the piece count at the end be exact; with the default prefabs
    // bots eat pieces they stand on in the first frame.
    Build(game::MatchPrefabs::Placeholders());
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    EXPECT_TRUE(gm.mainScene->ActiveSelf());
    EXPECT_FALSE(gm.deadScene->ActiveSelf());
    EXPECT_EQ(game::Hud::GetText(gm.mainSceneInputField), "Mitzkin");
    // The 200 of the start plus the first tick of the piece timer.
    EXPECT_EQ(PoolManager::Instance->SpawnedCount(), static_cast<size_t>(GameManager::NUMBER_OF_SPAWNINGPIECES + 2));
}

TEST_F(MatchSceneTest, AStartAfterAPlayedMatchShowsTheHomeScreenWithTheResults) {
    game::SaveState state;
    // This flag sends the start to the home screen (deadScene) instead of the first-play screen
    // (mainScene). StoreSave has to come before Build, since the start reads the save.
    state.isFirstPlay = false;
    state.lastScore = 4321;
    state.bestScore = 9876;
    StoreSave(state);
    Build(game::MatchPrefabs::Placeholders());
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    EXPECT_FALSE(gm.mainScene->ActiveSelf());
    EXPECT_TRUE(gm.deadScene->ActiveSelf());
    EXPECT_EQ(game::Hud::GetText(gm.lastPlayerScoreText), "4321");
    EXPECT_EQ(game::Hud::GetText(gm.bestPlayerScoreText), "9876");
}

TEST_F(MatchSceneTest, WithTheGameFightersTheBotsSpawnAndThePlayerComesLast) {
    Build(game::MatchPrefabs::Default());
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    ASSERT_EQ(gm.cats.size(), static_cast<size_t>(GameManager::NUMBER_OF_CATS + 1));
    // Other tests rely on this order: cats.front() is taken as a bot because the player is at the
    // back.
    EXPECT_EQ(gm.cats.back(), gm.player);
    EXPECT_NE(gm.player, nullptr);
    EXPECT_NE(gm.playerController, nullptr);
}

TEST_F(MatchSceneTest, ABiggerCrowdFillsPoolsAndGrowsTheArena) {
    game::MatchTuning tuned = game::MatchTuning::Load();
    game::MatchTuning grown = MatchScene::Grown(tuned, 100);  // four times the bots: twice the width
    // The last argument sets the crowd: 100 bots and 500 scattered pieces. The arena does not
    // follow from it, so the tuning is grown separately for the same number of bots.
    MatchScene::Build(Scene(), game::MatchPrefabs::Default(), grown, game::SkinCatalog::Load(), {100, 500});
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    // Twice the width for four times the bots is the square root of the ratio, which keeps the
    // room per bot when the height doubles too.
    EXPECT_FLOAT_EQ(gm.tuning.max_x_position - gm.tuning.min_x_position, 2 * (tuned.max_x_position - tuned.min_x_position));
    EXPECT_EQ(PoolManager::Instance->GetObjectPool("Cat")->MaximumInstances(), 101);
    ASSERT_EQ(gm.cats.size(), 101u);
    EXPECT_EQ(gm.cats.back(), gm.player);
    for (const game::Cat* cat : gm.cats) {
        engine::Vec3 p = cat->Object().Position();
        EXPECT_TRUE(p.x >= gm.tuning.min_x_position && p.x <= gm.tuning.max_x_position &&
                    p.y >= gm.tuning.min_y_position && p.y <= gm.tuning.max_y_position);
    }
    // 500 scattered plus the timer's first two; bots standing on a piece eat it in that first frame.
    EXPECT_EQ(PoolManager::Instance->GetObjectPool("Piece")->MaximumInstances(), 500 + 101 * 8);
    // At most 51 of the 502 pieces may be eaten in the first frame. The fighters are not in this
    // count, or 101 more would break the upper bound.
    EXPECT_GT(PoolManager::Instance->SpawnedCount(), 450u);
    EXPECT_LE(PoolManager::Instance->SpawnedCount(), 502u);
    EXPECT_EQ(MatchScene::Grown(tuned, 10).max_x_position, tuned.max_x_position);  // never shrunk
}

TEST_F(MatchSceneTest, TheLedgerHasALifePerFighterWithItsSkinAndEndsThemAtTheEnd) {
    Build(game::MatchPrefabs::Default());
    // The ledger joins before the first frame, so it is there for the whole half second that the
    // lives are measured against.
    engine::SceneObject& o = Scene().CreateObject("FighterLedger");
    auto& ledger = o.AddComponent<game::FighterLedger>();
    for (int i = 0; i < 30; ++i) Scene().Tick(1.0f / 60);
    // Close ends the lives that are still running, so each end below is the time of this call and
    // not of a knock-out.
    const auto& lives = ledger.Close();
    // The bound asks for the bots alone: no match has been started, so a life of the player is not
    // required.
    ASSERT_GE(lives.size(), static_cast<size_t>(GameManager::NUMBER_OF_CATS));
    for (const auto& life : lives) {
        EXPECT_FALSE(life.skin.empty());
        EXPECT_FALSE(life.knockedOut);
        // 30 frames of 1/60 s are 0.5 s; the tolerance of 0.02 is a little more than one frame.
        EXPECT_NEAR(life.end, 0.5, 0.02);
        EXPECT_LT(life.start, life.end);
    }
}

TEST_F(MatchSceneTest, TheFirstPlayPressPassesTheTutorialGateAndTheSecondOpensThePreMatchPanel) {
    Build(game::MatchPrefabs::Default());
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    ASSERT_TRUE(gm.mainScene->ActiveSelf());
    ASSERT_NE(game::MatchStartFlow::Instance(), nullptr);
    engine::SceneObject* panel = game::MatchStartFlow::Instance()->screen.root;
    gm.ClickedPlayButton("EndLess");
    // The same two steps, play and then the start button, are done twice in this test. The stored
    // TutorialSeen value makes the difference: it is unset now and 1 the second time.
    game::MatchStartFlow::Instance()->startGameScene->startGameButton->Press();
    for (int i = 0; i < 30; ++i) Scene().Tick(1.0f / 60);
    EXPECT_EQ(Settings().GetInt("TutorialSeen", 0), 1);
    EXPECT_FALSE(gm.playerObject->ActiveSelf()) << "the first ever press opens the tutorial, not a match";
    EXPECT_FALSE(gm.mainScene->ActiveSelf());
    gm.ClickedPlayButton("EndLess");
    gm.ClickedPlayButton("EndLess");  // a double tap opens the panel once
    // No frame runs between the taps and this check, so the panel has to open inside the call.
    EXPECT_TRUE(panel->ActiveSelf());
    game::MatchStartFlow::Instance()->startGameScene->startGameButton->Press();
    for (int i = 0; i < 30; ++i) Scene().Tick(1.0f / 60);
    // One press of the start button is enough to close the panel, so the second tap has left no
    // further opening behind.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(gm.inGameScene->ActiveSelf());
    EXPECT_TRUE(gm.playerObject->ActiveSelf());
    EXPECT_EQ(gm.gameModel, game::GameModel::ENDLESS);
    // Nothing was typed, so the stored name is the one the name field shows on a fresh start.
    EXPECT_EQ(Settings().GetString("PlayerName"), "Mitzkin");
}

TEST_F(MatchSceneTest, TheAppUtilitiesCountTheSessionOfTheStart) {
    Build(game::MatchPrefabs::Placeholders());
    ASSERT_NE(game::Utils::instance, nullptr);
    Scene().Tick(1.0f / 60);
    // The fixture starts with fresh settings, so the first start must count as session 1 and not
    // 0.
    EXPECT_EQ(game::Utils::SessionCount(), 1);
    EXPECT_FALSE(game::Utils::StorePageURL().empty());
}

TEST_F(MatchSceneTest, TheMatchLoadsTheClipsAndThePlayersPunchKnockOutAndShieldAreHeard) {
    // The clip dictionary belongs to a singleton and may still hold clips of an earlier scene.
    // Emptied here, it can only hold what this Build loads.
    game::AudioManager::GetInstance()->audioClipDict.clear();
    // The revive further down is paid for with a rewarded video, so the desktop ad side has to be
    // in place before the scene is assembled.
    InstallDesktopAds();
    Build(game::MatchPrefabs::Default());
    auto& clips = game::AudioManager::GetInstance()->audioClipDict;
    for (const char* name : {"chuquan", "skill", "Die"}) {
        ASSERT_TRUE(clips.count(name)) << name;
        EXPECT_GT(clips.at(name)->Length(), 0.05f) << name;
    }
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    // Without this the first press would open the tutorial instead of a match, and the player
    // would stay inactive.
    Settings().SetInt("TutorialSeen", 1);
    gm.ClickedPlayButton("EndLess");
    game::MatchStartFlow::Instance()->startGameScene->startGameButton->Press();
    for (int i = 0; i < 3; ++i) Scene().Tick(1.0f / 60);
    auto* audio = Scene().GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Counts the plays of a clip since the scene began. The history is read anew on each call, so
    // the results are running totals and not the plays since the last check.
    auto played = [audio](const std::string& clip) {
        const auto& history = audio->History();
        return std::count_if(history.begin(), history.end(), [&](const auto& r) { return r.clip == clip; });
    };
    game::Cat& player = *gm.player;

    player.Attack();
    EXPECT_EQ(played("chuquan"), 1);

    game::Cat* bot = gm.cats.front();
    // 1000 is enough to knock the player out in one blow. isDead is set inside the call, while the
    // sound is given two frames to come.
    player.TakeDamage(bot, bot->Object().Name(), 0, 1000);
    ASSERT_TRUE(player.vitals.isDead);
    for (int i = 0; i < 2; ++i) Scene().Tick(1.0f / 60);
    EXPECT_EQ(played("Die"), 1);

    // A revive brings the player back with a full meter; the shield is the one skill with a sound.
    game::DeathFlow& death = *game::DeathFlow::Instance();
    // The limit of 300 frames (5 s) keeps a popup that never comes from hanging the test; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 300 && !death.RevivePopupShown(); ++i) Scene().Tick(1.0f / 60);
    ASSERT_TRUE(death.RevivePopupShown());
    death.ShowIncentivizedAd();
    // The video has to finish before the player's object is active again, which may take up to 200
    // frames, about 3.3 s.
    for (int i = 0; i < 200 && !gm.playerObject->ActiveSelf(); ++i) Scene().Tick(1.0f / 60);
    // Being alive is not enough: the shield also needs canUseUltimate, so the loop waits for both,
    // for 2.5 s at most.
    for (int i = 0; i < 150 && (player.vitals.isDead || !player.skillState.canUseUltimate); ++i)
        Scene().Tick(1.0f / 60);
    ASSERT_FALSE(player.vitals.isDead);
    player.UltimateArmor();
    EXPECT_EQ(played("skill"), 1);
    // Still the total of the whole run: neither the knock-out, the revive nor the frames between
    // them have added a punch.
    EXPECT_EQ(played("chuquan"), 1);
}

namespace {
// A pointer at a point of the canvas (design units, origin bottom-left, y up).
void Pointer(engine::PointerEvent::Type type, engine::Vec2 canvasPoint) {
    // Input counts y from the top, so a canvas y of 700 becomes DesignHeight() - 700 while x
    // stays. The event is only queued; the button reacts in the next Tick.
    engine::Input::QueuePointer({type, 0, {canvasPoint.x, float(engine::Screen::DesignHeight()) - canvasPoint.y}});
}
}  // namespace

TEST_F(MatchSceneTest, TheHomeScreensPlayButtonIsTheSkeletalButtonThatBreathesAndRecoloursWhenPressed) {
    game::SaveState state;
    state.isFirstPlay = false;
    StoreSave(state);
    Build(game::MatchPrefabs::Placeholders());
    for (int i = 0; i < 3; ++i) Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    ASSERT_TRUE(gm.deadScene->ActiveSelf());
    engine::SceneObject& play = *gm.defaultPlayButton;
    auto* press = play.GetComponent<game::ClickedSkeletonButtonAnim>();
    ASSERT_NE(press, nullptr);
    ASSERT_NE(press->buttonSkeleton, nullptr);
    ASSERT_TRUE(press->buttonSkeleton->HasSkeleton());
    // The slot is looked up at each call, so the lambda gives its present colour and not the one
    // from before the press.
    auto top = [&] { return press->buttonSkeleton->FindSlot("play_button_top")->color; };
    auto base = [&] { return press->buttonSkeleton->FindSlot("play_button_b0")->color; };
    EXPECT_EQ(top(), press->normalFrontColor);
    EXPECT_EQ(base(), press->normalBackColor);
    // If the two colours were equal, the checks during the press would pass without any
    // recolouring.
    EXPECT_NE(press->normalFrontColor, press->pressedFrontColor);

    // The art breathes: it has grown after half a second.
    engine::SceneObject& art = play.Child(0);
    // Breathing scales the art, the button's child, while a press scales the button itself. Each
    // can therefore be measured without the other disturbing it.
    ASSERT_NE(art.GetComponent<game::ButtonAnim>(), nullptr);
    for (int i = 0; i < 30; ++i) Scene().Tick(1.0f / 60);
    EXPECT_GT(art.LocalScale().x, 1.05f);

    engine::Vec2 centre{540, 700};
    Pointer(engine::PointerEvent::Type::Down, centre);
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(top(), press->pressedFrontColor);
    EXPECT_EQ(base(), press->pressedBackColor);
    EXPECT_LT(play.LocalScale().x, 1.0f);
    Pointer(engine::PointerEvent::Type::Up, centre);
    // One frame after the release, colour and scale must be back at once, with no fading.
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(top(), press->normalFrontColor);
    EXPECT_FLOAT_EQ(play.LocalScale().x, 1.0f);
    EXPECT_TRUE(game::MatchStartFlow::Instance()->screen.root->ActiveSelf());  // the press was a click
}

TEST_F(MatchSceneTest, TheMenuButtonsShrinkWhilePressedAndThePlayButtonsBreathe) {
    Build(game::MatchPrefabs::Placeholders());
    Scene().Tick(1.0f / 60);
    GameManager& gm = *GameManager::Instance;
    for (const char* name : {"ModeTime", "ModeSurvive", "LeaderboardButton", "RateButton", "skinsButton", "PlayButton"}) {
        engine::SceneObject* button = gm.canvas->FindDescendant(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_NE(button->GetComponent<game::ChangeScaleForButton>(), nullptr) << name;
    }
    for (const char* name : {"PlayButton", "skinsButton"}) {
        // The breathing sits on the button's parent because the press already sets the scale of
        // the button; on one object the two would overwrite each other.
        engine::SceneObject* holder = gm.canvas->FindDescendant(name)->Parent();
        EXPECT_NE(holder->GetComponent<game::ButtonAnim>(), nullptr) << name;
    }

    // The first-play screen is shown: its play button breathes and shrinks under a finger.
    ASSERT_TRUE(gm.mainScene->ActiveSelf());
    // Searched under the shown screen and not under the whole canvas, so that the button found is
    // the one the pointer can hit.
    engine::SceneObject& play = *gm.mainScene->FindDescendant("PlayButton");
    for (int i = 0; i < 30; ++i) Scene().Tick(1.0f / 60);
    EXPECT_GT(play.Parent()->LocalScale().x, 1.05f);
    Pointer(engine::PointerEvent::Type::Down, {540, 700});
    Scene().Tick(1.0f / 60);
    // The button's own scale is read here, which leaves out the growth of its breathing parent.
    EXPECT_LT(play.LocalScale().x, 1.0f);
    Pointer(engine::PointerEvent::Type::Up, {540, 700});
    Scene().Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(play.LocalScale().x, 1.0f);
}

TEST_F(MatchSceneTest, TheServicesAreAssembledWithTheScene) {
    Build(game::MatchPrefabs::Placeholders());
    // No frame has run yet, so the services must register themselves while the scene is being
    // assembled.
    EXPECT_NE(game::AdsMgr::ins, nullptr);
    EXPECT_NE(game::SDKManager::instance, nullptr);
    EXPECT_NE(game::SocialPlatformsManager::instance, nullptr);
    ASSERT_NE(game::CaptureScreenshot::instance, nullptr);
    // A width above 0 shows that the icon was really loaded and that the texture is not an empty
    // one.
    EXPECT_GT(game::CaptureScreenshot::instance->iconTexture.Width(), 0);
    EXPECT_NE(game::SocialPlatformsManager::instance->leaderboardScreen, nullptr);
}
