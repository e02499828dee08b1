/*
 * Checks that a rewarded video pays out only when it was watched, at four places that offer one
 * and for three ways the video can go. A table of offers holds closures that open the offer, ask
 * for the video and tell whether the reward came, and the parameterised test crosses it with a
 * table of outcomes. A run ends a match, opens the offer, sets up the desktop ads, asks, and
 * compares the reward with the expected one. The ads must be set before the request, and unpaid
 * runs then ask once more.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/Button.h"
#include "game/match/RunningMatchFixture.h"
#include "game/match/StartGameScene.h"
#include "game/match/TestSkin.h"
#include "game/match/UnlockSkin.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/ResultsFlow.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/Hud.h"

using platform::DesktopAndroidSide;

namespace {

// One place that pays for a rewarded video: how to bring it up, ask for the video, and tell whether the
// reward came. (The revive and the skin-ad panel have their own tests in DeathFlowTest and MenuFlowsTest.)
struct VideoOffer {
    // Becomes the first half of the generated test name, so it must stay unique within the table.
    const char* name;
    std::function<void(RunningMatchFixture&)> open;
    std::function<void()> ask;
    std::function<bool()> rewarded;
};

game::LotteryFlow& Lottery() { return *game::LotteryFlow::Instance(); }
bool LotteryPart(const char* part) { return game::Hud::Shown(Lottery().screen.Find(part)); }
game::GameManager& Gm() { return *game::GameManager::Instance; }

// The closures in the table capture nothing, so `open` leaves the card here for `ask` and
// `rewarded`, which may run only after it.
game::SkinController* g_videoCard = nullptr;  // the card whose video unlock is asked for

// Goes through the skins in list order and returns the first one that is both locked and carries
// an UnlockSkin component, or null when there is none.
game::SkinController* FirstVideoCard() {
    for (game::SkinController* skin : Gm().skinsList)
        if (skin->isLocked && skin->Object().GetComponent<game::UnlockSkin>()) return skin;
    return nullptr;
}

// The table is built before any scene exists, so its closures look the singletons up when called
// instead of holding on to them.
const VideoOffer kOffers[] = {
    {"spin",
     [](RunningMatchFixture&) {
         // Marks the free first lottery as used, so that this spin has to be paid for with a
         // video.
         engine::StoredSettings::Instance().SetString("FirstLottery", "1");
         Lottery().ShowLotteryReward();
     },
     [] { Lottery().OnVideoLotteryUI(); }, [] { return LotteryPart("LotteryRewardLotteryUI"); }},
    {"second prize",
     [](RunningMatchFixture&) {
         Lottery().ShowLotteryReward();
         Lottery().OnFreeLotteryUI();
         // Runs frames until the end panel shows, for at most 12 * 60 ticks of 1/60 s, which is 12
         // simulated seconds.
         for (int i = 0; i < 12 * 60 && !LotteryPart("LotteryRewardEndUI"); ++i) engine::Scene::Current()->Tick(1.0f / 60);
         ASSERT_TRUE(LotteryPart("LotteryRewardEndUI"));
     },
     [] { Lottery().OnEndUIVideoButton(); }, [] { return LotteryPart("playerReward2"); }},
    {"trial card",
     [](RunningMatchFixture&) { Gm().ClickedPlayButton("EndLess"); },
     [] { game::MatchStartFlow::Instance()->startGameScene->testSkin[0]->button->Press(); },
     [] { return Gm().playerObject->ActiveSelf(); }},
    {"card unlock",
     [](RunningMatchFixture&) {
         Gm().getSkinsScene();
         g_videoCard = FirstVideoCard();
         ASSERT_NE(g_videoCard, nullptr);
     },
     [] { g_videoCard->Object().GetComponent<game::UnlockSkin>()->RewardButton->Press(); },
     [] { return !g_videoCard->isLocked; }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const VideoOffer& offer, std::ostream* out) { *out << offer.name; }

// How the video went.
struct Outcome {
    const char* name;
    DesktopAndroidSide::VideoMode mode;
    // False means no advert is available. The mode then has no effect, which is why "no ad" can
    // hold Complete and still expect no reward.
    bool fill;
    bool rewarded;
};
void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.name; }

const Outcome kOutcomes[] = {{"watched", DesktopAndroidSide::VideoMode::Complete, true, true},
                             {"closed early", DesktopAndroidSide::VideoMode::Close, true, false},
                             {"no ad", DesktopAndroidSide::VideoMode::Complete, false, false}};

// A real match scene whose match has ended; the player reaches one of the video offers.
class RewardedVideoTest : public RunningMatchFixture,
                          public ::testing::WithParamInterface<std::tuple<VideoOffer, Outcome>> {
protected:
    // With health at 1 a single hit ends the match. The screens are then left in the order a
    // player meets them: the revive offer is closed, the lottery skipped and the results left for
    // home, so each offer opens from the same state.
    void EndTheMatch() {
        player->vitals.health = 1;
        player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
        ASSERT_TRUE(RunFramesUntil([&] { return game::DeathFlow::Instance()->RevivePopupShown(); }));
        game::DeathFlow::Instance()->CloseGetPreviousLevelPopup();
        Lottery().OnSkipLotteryUI();
        game::ResultsFlow::Instance()->OnBackHomeButtonClick();
        Frames(30);
    }
};

}  // namespace

TEST_P(RewardedVideoTest, OnlyAWatchedVideoPaysAndAnOwedOneIsNotAskedForTwice) {
    const auto& [offer, outcome] = GetParam();
    EndTheMatch();
    offer.open(*this);
    Frames(30);
    desktopAds_->Settings().videoMode = outcome.mode;
    desktopAds_->Settings().fill = outcome.fill ? DesktopAndroidSide::Fill::Always : DesktopAndroidSide::Fill::Never;
    offer.ask();
    // The predicate never holds, so this simply lets the whole time limit pass and gives the
    // reward or the toast time to arrive.
    RunFramesUntil([] { return false; }, 1);
    if (!outcome.fill) {
        ASSERT_TRUE(desktopAds_->State().toast);
        EXPECT_EQ(desktopAds_->State().toast->text, "暂无广告资源");
    }
    EXPECT_EQ(offer.rewarded(), outcome.rewarded);
    EXPECT_EQ(game::SaveManager::Instance()->state.rewardedCount, 0) << "only revive and skin-ad videos are counted";
    if (outcome.rewarded) return;
    // A second press asks for no second video while the first is still owed.
    const size_t calls = desktopAds_->Calls().size();
    // The count was taken after the first request, so an unchanged count means this press reached
    // the ads with nothing new.
    offer.ask();
    Frames(2);
    EXPECT_EQ(desktopAds_->Calls().size(), calls);
}

INSTANTIATE_TEST_SUITE_P(EveryVideoOffer, RewardedVideoTest, ::testing::Combine(::testing::ValuesIn(kOffers), ::testing::ValuesIn(kOutcomes)),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "second prize" with "closed early" becomes
                             // "second_prize_closed_early".
                             std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });
