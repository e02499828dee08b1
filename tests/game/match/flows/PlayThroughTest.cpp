#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenTransition.h"
#include "game/MatchScene.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/MatchFixture.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/FlowPilot.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/ResultsFlow.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/persistence/SaveTool.h"
#include "game/persistence/SaveXml.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

using engine::SceneObject;
using engine::ui::ScreenTransition;
using game::FlowPilot;
using game::GameManager;

namespace {

constexpr float kDt = 1.0f / 60;
// Waiting on the game (screens coming in, the wheel, the timed closes) runs in longer simulated steps.
constexpr float kWaitStep = 1.0f / 10;

// A new player's whole first session in the real scene, played through the game's own controls: every
// press is a tap at a button's centre through the input queue, as a finger gives it, and the name is
// typed as the keyboard's text events.
class PlayThroughTest : public MatchFixture {
protected:
    struct Result {
        int kills = 0, score = 0, seconds = 0, combo = 0;
    };

    void SetUp() override {
        MatchFixture::SetUp();
        InstallDesktopAds();
        game::MatchScene::Build(Scene(), game::MatchPrefabs::Default(), game::MatchTuning::Load(),
                                game::SkinCatalog::Load());
        Frames(2);
        gm = GameManager::Instance;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene().Tick(kDt);
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kWaitStep); ++i) Scene().Tick(kWaitStep);
    }
    template <class Pred>
    bool Until(Pred done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kWaitStep) && !done(); ++i) Scene().Tick(kWaitStep);
        return done();
    }
    // An advert over the game (interstitial or patch card) is closed by its X, as a player does.
    void CloseAdverts() {
        for (int tries = 0; tries < 6; ++tries) {
            SceneObject* layer = Scene().FindAny("DesktopAdLayer");
            SceneObject* close = nullptr;
            if (layer)
                for (size_t i = 0; i < layer->ChildCount() && !close; ++i) {
                    SceneObject& ad = layer->Child(i);
                    if ((ad.Name() == "Interstitial" || ad.Name().rfind("Patch", 0) == 0) && FlowPilot::Visible(&ad))
                        if (SceneObject* x = ad.FindDescendant("Close"); FlowPilot::Visible(x)) close = x;
                }
            if (!close) return;
            FlowPilot::Tap(*close);
            Frames(1);
        }
    }
    // Taps a shown button of a shown screen once the screen has come in.
    void Press(SceneObject* screen, const char* button) {
        ASSERT_TRUE(Until([&] { return FlowPilot::Visible(screen); }, 3)) << (screen ? screen->Name() : "?");
        SceneObject* target = screen->FindDescendant(button);
        ASSERT_TRUE(FlowPilot::Visible(target)) << button;
        Wait(0.3f);  // the screen's way in
        CloseAdverts();
        ASSERT_TRUE(Reaches(*target)) << button << " is covered by "
                                      << (TopAt(*target) ? TopAt(*target)->Name() : std::string("nothing"));
        FlowPilot::Tap(*target);
        Frames(1);
    }
    SceneObject* TopAt(const SceneObject& target) const {
        auto* events = engine::ui::EventSystem::Current();
        return events ? events->RaycastDesign(FlowPilot::ScreenCentre(target)) : nullptr;
    }
    // A finger at the control's centre lands on it (nothing drawn over it takes the touch).
    bool Reaches(const SceneObject& target) const {
        for (const SceneObject* o = TopAt(target); o; o = o->Parent())
            if (o == &target) return true;
        return false;
    }
    // A finger drawn across the screen by `dx` design pixels, as a swipe over a few frames.
    void Swipe(engine::Vec2 from, float dx) {
        using engine::PointerEvent;
        CloseAdverts();
        engine::Input::QueuePointer({PointerEvent::Type::Down, FlowPilot::kFinger, from});
        Frames(1);
        for (int step = 1; step <= 10; ++step) {
            engine::Input::QueuePointer({PointerEvent::Type::Move, FlowPilot::kFinger, from + engine::Vec2{dx * step / 10, 0}});
            Frames(1);
        }
        engine::Input::QueuePointer({PointerEvent::Type::Up, FlowPilot::kFinger, from + engine::Vec2{dx, 0}});
        Wait(0.5f);  // the strip snaps to a card
    }
    void Key(engine::Key key) {
        engine::Input::QueueKey(key, true);
        Frames(1);
        engine::Input::QueueKey(key, false);
        Wait(0.35f);
    }
    bool Playing() { return gm->playerObject->ActiveSelf() && !gm->player->vitals.isDead; }
    void KnockOut() {
        ASSERT_TRUE(Until([&] { return Playing(); }, 3));
        gm->player->vitals.health = 1;
        gm->player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
        ASSERT_TRUE(gm->player->vitals.isDead);
    }
    // The player's fighter knocks a bot out, which counts like a knock-out in a fight.
    void KnockOutABot() {
        game::Cat* bot = gm->cats.front();
        ASSERT_FALSE(bot->vitals.isDead);
        bot->vitals.health = 1;
        bot->TakeDamage(gm->player, gm->player->catName, 1, 1);
        Frames(2);
    }
    // What the death sequence will record for the match as it stands.
    Result Now() const {
        return {gm->playerKillCount, gm->playerScore, static_cast<int>(gm->playerDieTime), gm->playerMaxCombo};
    }
    SceneObject* Revive() { return game::DeathFlow::Instance()->screen.root; }
    SceneObject* Lottery() { return game::LotteryFlow::Instance()->screen.root; }
    SceneObject* MatchOver() { return game::ResultsFlow::Instance()->gameFailedScene.root; }
    SceneObject* StageWon() { return game::ResultsFlow::Instance()->gameSuccessScene.root; }
    SceneObject* PreMatch() { return game::MatchStartFlow::Instance()->screen.root; }
    SceneObject* Unlock() { return game::SkinScreenFlow::Instance()->unlockScreen.root; }
    void StartFromHome(const char* modeButton) {
        Press(gm->deadScene, modeButton);
        Press(PreMatch(), "startGameButton");
        ASSERT_TRUE(Until([&] { return Playing(); }, 3)) << modeButton;
    }
    // Closes the announcement of a won skin if one is up (or comes up within `seconds`).
    void CloseAnnouncement(float seconds = 0.5f) {
        if (Until([&] { return FlowPilot::Visible(Unlock()); }, seconds)) Press(Unlock(), "CloseButton");
    }
    void SkipTheLottery() {
        ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(Lottery()); }, 5));
        Press(Lottery(), "SkipButton");
        ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(MatchOver()); }, 3));
    }

    GameManager* gm = nullptr;
};

}  // namespace

TEST_F(PlayThroughTest, ANewPlayersFirstSessionThroughEveryScreen) {
    std::vector<Result> recorded;  // each match as its death recorded it
    // First launch: the first-play screen; the name typed into its field.
    game::MenusFlow& menus = *game::MenusFlow::Instance();
    ASSERT_TRUE(ScreenTransition::Shown(gm->mainScene));
    engine::ui::InputField& field = *menus.mainNameField;
    FlowPilot::Tap(field.Object());
    Frames(2);
    ASSERT_TRUE(field.IsFocused());
    // The tap put the caret where the finger was; End, then Backspace over the name shown.
    engine::Input::QueueText({engine::TextInputEvent::Kind::End, ""});
    for (size_t i = 0; i < field.GetText().size(); ++i)
        engine::Input::QueueText({engine::TextInputEvent::Kind::Backspace, ""});
    engine::Input::QueueText({engine::TextInputEvent::Kind::Insert, "小橘猫"});
    Frames(2);
    EXPECT_EQ(field.GetText(), "小橘猫");

    // Play: the pre-match panel, then the first ever start opens the tutorial instead of a match.
    Press(gm->mainScene, "PlayButton");
    EXPECT_FALSE(field.IsFocused()) << "the tap on the play button ends the editing";
    Press(PreMatch(), "startGameButton");
    EXPECT_EQ(Settings().GetInt("TutorialSeen", 0), 1);
    EXPECT_FALSE(gm->playerObject->ActiveSelf());
    SceneObject* tutorial = menus.tutorialScreen.root;
    Press(tutorial, "NextButton");
    Press(tutorial, "CloseButton");
    ASSERT_TRUE(Until([&] { return FlowPilot::Visible(gm->deadScene); }, 2));

    // The first match: a bot knocked out, a knock-out of the player and a revive by video.
    StartFromHome("ModeEndLess");
    EXPECT_EQ(gm->player->catName, "小橘猫");
    EXPECT_EQ(Settings().GetString("PlayerName"), "小橘猫");
    KnockOutABot();
    KnockOut();
    recorded.push_back(Now());
    Press(Revive(), "ReviveButton");
    ASSERT_TRUE(Until([&] { return Playing(); }, 3));
    EXPECT_TRUE(gm->playerController->isStartingFromRevive);
    EXPECT_EQ(gm->playerKillCount, 1) << "the revived match carries on";
    // The second knock-out offers nothing: the first lottery ever is free, a second prize costs a video.
    KnockOutABot();
    KnockOut();
    recorded.push_back(Now());
    ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(Lottery()); }, 5));
    EXPECT_FALSE(game::DeathFlow::Instance()->RevivePopupShown());
    EXPECT_EQ(Settings().GetString("FirstLottery"), "1");
    Press(Lottery(), "firstUIFreeButton");
    SceneObject* prize = Lottery()->FindDescendant("LotteryRewardEndUI");
    ASSERT_TRUE(Until([&] { return FlowPilot::Visible(prize); }, 10)) << "the wheel stops and reports its prize";
    CloseAnnouncement();
    Press(Lottery(), "endUIVideoButton");
    CloseAnnouncement(1);
    ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(MatchOver()); }, 6)) << "the prize panel closes by itself";
    EXPECT_EQ(game::Hud::GetText(gm->gameFailedSceneScoreText), std::to_string(gm->player->progress.score));

    // Restart; a knock-out declined; this lottery costs a video; match over; back home.
    Press(MatchOver(), "RestartButton");
    ASSERT_TRUE(Until([&] { return Playing(); }, 3));
    EXPECT_FALSE(gm->playerController->isStartingFromRevive);
    EXPECT_EQ(gm->playerKillCount, 0);
    KnockOut();
    recorded.push_back(Now());
    Press(Revive(), "DeclineButton");
    ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(Lottery()); }, 3));
    EXPECT_FALSE(FlowPilot::Visible(Lottery()->FindDescendant("firstUIFreeButton")));
    Press(Lottery(), "firstUIVideoButton");
    ASSERT_TRUE(Until([&] { return FlowPilot::Visible(prize); }, 10));
    CloseAnnouncement();
    Press(Lottery(), "endUIFreeButton");
    ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(MatchOver()); }, 3));
    Press(MatchOver(), "BackHomeButton");
    ASSERT_TRUE(Until([&] { return FlowPilot::Visible(gm->deadScene); }, 2));

    // The skin screen: swipe back to the default skin, equip it, step its colour; unlock a skin by video.
    game::SkinScreenFlow& skins = *game::SkinScreenFlow::Instance();
    Press(gm->deadScene, "skinsButton");
    Wait(1.5f);  // the first opening's slide along the strip
    EXPECT_GT(skins.CenteredCard(), 0);
    game::SkinController* defaultSkin = gm->skinsList.front();
    EXPECT_FALSE(defaultSkin->IsEquipped()) << "a won skin is equipped when it is announced";
    const engine::Vec2 middle = FlowPilot::ScreenCentre(*skins.skinsScreen.Find("Viewport"));
    for (int swipes = 0; swipes < 3 && skins.CenteredCard() > 0; ++swipes)
        Swipe(middle, game::SkinScreenFlow::kCardPitch * static_cast<float>(skins.CenteredCard()));  // one long fling
    ASSERT_EQ(skins.CenteredCard(), 0);
    Press(&defaultSkin->Object(), "EquipButton");
    EXPECT_TRUE(defaultSkin->IsEquipped());
    const int colour = game::SaveManager::Instance()->state.defaultSkinColorId;
    Press(&defaultSkin->Object(), "Next");
    const int stepped = game::SaveManager::Instance()->state.defaultSkinColorId;
    EXPECT_EQ(stepped, colour + 1);
    game::SkinController* byVideo = nullptr;
    for (size_t i = 1; i < gm->skinsList.size() && !byVideo; ++i) {
        Key(engine::Key::Right);
        game::SkinController* card = gm->skinsList[static_cast<size_t>(skins.CenteredCard())];
        if (card->isLocked && FlowPilot::Visible(card->Object().FindDescendant("RewardButton"))) byVideo = card;
    }
    ASSERT_NE(byVideo, nullptr);
    Press(&byVideo->Object(), "RewardButton");
    ASSERT_TRUE(Until([&] { return !byVideo->isLocked; }, 3));
    EXPECT_TRUE(byVideo->IsEquipped());
    Press(gm->skinsScene, "skinsExitButton");
    ASSERT_TRUE(Until([&] { return FlowPilot::Visible(gm->deadScene); }, 2));

    // A TIME match that runs out: its countdown shows, and its end goes to the lottery without a death.
    StartFromHome("ModeTime");
    EXPECT_TRUE(gm->isShowTime);
    EXPECT_TRUE(FlowPilot::Visible(gm->overTimeUI));
    EXPECT_EQ(game::Hud::GetText(gm->overTime), "剩余时间 180s");
    gm->timer = 1.5f;  // the last seconds of the 180
    Frames(30);
    EXPECT_EQ(game::Hud::GetText(gm->overTime), "剩余时间 1s");
    SkipTheLottery();
    EXPECT_FALSE(game::DeathFlow::Instance()->RevivePopupShown());
    EXPECT_FLOAT_EQ(gm->timer, 180);
    Press(MatchOver(), "BackHomeButton");

    // A LEVEL stage won, and the next stage started from the stage-won screen.
    StartFromHome("ModeLevel");
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_TRUE(FlowPilot::Visible(gm->levelTextUI));
    EXPECT_EQ(game::Hud::GetText(gm->levelText), "当前关卡：1");
    gm->playerScore = gm->player->progress.score = 501;  // one point past the stage's target
    Frames(1);
    EXPECT_EQ(Settings().GetInt("LEVEL", 0), 2) << "the stage counts as won before the next-stage button";
    ASSERT_TRUE(Until([&] { return ScreenTransition::Shown(StageWon()); }, 3));
    Press(StageWon(), "NextLevelButton");
    ASSERT_TRUE(Until([&] { return Playing(); }, 3));
    EXPECT_EQ(gm->currentLevel, 2);
    EXPECT_EQ(game::Hud::GetText(gm->levelText), "当前关卡：2");
    KnockOut();
    recorded.push_back(Now());
    Press(Revive(), "DeclineButton");
    SkipTheLottery();
    EXPECT_EQ(game::Hud::GetText(gm->gameFailedSceneScoreText), "当前关卡：2");
    Press(MatchOver(), "BackHomeButton");

    // SURVIVE with its two revives; the third knock-out ends it.
    StartFromHome("ModeSurvive");
    KnockOutABot();
    for (int revive = 0; revive < 2; ++revive) {
        KnockOut();
        recorded.push_back(Now());
        Press(Revive(), "ReviveButton");
        ASSERT_TRUE(Until([&] { return Playing(); }, 3)) << "revive " << revive + 1;
        EXPECT_EQ(gm->isShowSurvive, revive + 1);
    }
    Wait(2);  // two more seconds alive
    KnockOut();
    recorded.push_back(Now());
    SkipTheLottery();
    EXPECT_EQ(Settings().GetInt("StartBiggerReady", -1), 0) << "the second revive used the offer up";
    Press(MatchOver(), "BackHomeButton");
    EXPECT_EQ(Settings().GetInt("StartBiggerReady", -1), 1);

    // What the session left in the stored settings and, read back by the save tool, the save record.
    EXPECT_EQ(Settings().GetString("PlayerName"), "小橘猫");
    EXPECT_EQ(Settings().GetInt("TutorialSeen", 0), 1);
    EXPECT_EQ(Settings().GetInt("LEVEL", 0), 2);
    EXPECT_EQ(Settings().GetString("FirstLottery"), "1");
    EXPECT_EQ(Settings().GetInt("RatePopUpShowed", 0), 0) << "the rate offer's thresholds were never met";
    const game::SaveState save = game::SaveXml::Read(game::SaveTool::Decode(Settings().GetString("save")));
    EXPECT_FALSE(save.isFirstPlay);
    const Result& last = recorded.back();
    EXPECT_EQ(save.lastKill, last.kills);
    EXPECT_EQ(save.lastScore, last.score);
    EXPECT_EQ(save.lastSurviveTime, last.seconds);
    EXPECT_EQ(save.lastMaxCombo, last.combo);
    auto best = [&](int Result::*field) {
        int b = 0;
        for (const Result& r : recorded) b = std::max(b, r.*field);
        return b;
    };
    EXPECT_EQ(save.bestKill, best(&Result::kills));
    EXPECT_EQ(save.bestScore, best(&Result::score));
    EXPECT_EQ(save.bestSurviveTime, best(&Result::seconds));
    EXPECT_EQ(save.bestMaxCombo, best(&Result::combo));
    EXPECT_EQ(save.totalKillCount, 3) << "two knock-outs in the first match, one in SURVIVE";
    EXPECT_EQ(save.rewardedCount, 3) << "the revive videos: one in the first match, two in SURVIVE";
    EXPECT_EQ(save.interstitialCount, 2) << "the deaths after the last revive of the first match and of SURVIVE";
    EXPECT_EQ(save.unlockedSkinCount, 3) << "the three lottery prizes, each announced";
    auto locked = [&](const std::string& name) {
        for (const auto& status : save.skinsStatus)
            if (status.name && *status.name == name) return status.isLocked;
        return true;
    };
    EXPECT_FALSE(locked(byVideo->skinName)) << "unlocked on its card for a video";
    for (game::SkinController* skin : gm->skinsList)
        if (!skin->isDefaultSkin) {
            EXPECT_EQ(locked(skin->skinName), skin->isLocked) << skin->skinName;
        }
    EXPECT_EQ(save.equippedSkinName, byVideo->skinName);
    EXPECT_EQ(save.defaultSkinColorId, stepped);
}
