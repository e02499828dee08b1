/*
 * Checks how Utils counts sessions, when it offers the store addresses and how it opens social
 * pages, with the clock and the URL opener under the test's control. The session count is kept in
 * Settings, and the fixture counts in raised_ how often its change event fires. Time moves in two
 * separate ways: StayAway() shifts the wall clock while the scene is paused, and Run() advances
 * frames without touching that clock. The first session is counted in the first frame, so tests
 * tick once after AddUtils().
 */
#include <gtest/gtest.h>

#include "game/match/MatchFixture.h"
#include "game/social/FakeUrlOpener.h"
#include "game/social/Utils.h"

using game::Utils;
using namespace std::chrono_literals;

class UtilsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        now_ = std::chrono::system_clock::time_point{} + 1000h;
        // Reads now_ afresh at each call, so moving now_ is enough to move time for Utils. The
        // lambda holds this fixture, which is why TearDown clears the clock again.
        Utils::clock = [this] { return now_; };
        token_ = Utils::OnSessionCountChanged.Subscribe([this] { ++raised_; });
    }
    void TearDown() override {
        // The event is static, and its handler writes to this fixture's raised_, so it must not
        // stay subscribed once the fixture is gone.
        Utils::OnSessionCountChanged.Unsubscribe(token_);
        Utils::clock = {};
        MatchFixture::TearDown();
    }
    Utils& AddUtils() {
        engine::SceneObject& object = Scene().CreateObject("Utils", nullptr, false);
        auto& utils = object.AddComponent<Utils>();
        object.SetActive(true);
        return utils;
    }
    // Goes to the background for `away`, then comes back.
    void StayAway(std::chrono::seconds away) {
        Scene().SetPaused(true);
        now_ += away;
        Scene().SetPaused(false);
    }
    void Run(float seconds) {
        // Steps whole frames until the sum reaches the given time, so it may overshoot by up to
        // about one frame.
        for (float t = 0; t < seconds; t += 1.0f / 60) Scene().Tick(1.0f / 60);
    }

    std::chrono::system_clock::time_point now_;
    game::GameActionEvent::Token token_ = 0;
    int raised_ = 0;
};

TEST_F(UtilsTest, TheFirstStartStoresOneSessionAndRaisesTheEventOnce) {
    ASSERT_FALSE(Settings().HasKey(Utils::kSessionCountKey));
    AddUtils();
    EXPECT_EQ(Utils::StorePageURL(), "");  // not before the first frame
    Scene().Tick(1.0f / 60);
    // The fallback of -1 keeps a missing key from being taken for a stored count.
    EXPECT_EQ(Settings().GetInt(Utils::kSessionCountKey, -1), 1);
    EXPECT_EQ(Utils::SessionCount(), 1);
    EXPECT_EQ(raised_, 1);
    EXPECT_EQ(Utils::StorePageURL(), "https://play.google.com/store/apps/details?id=com.studio.catarena");
    EXPECT_EQ(Utils::StorePageURLRate(), "market://details?id=com.studio.catarena");
}

TEST_F(UtilsTest, TheStoreAddressesAreTheLiveUtilsOnesAndGoWithIt) {
    const std::string store = "https://play.google.com/store/apps/details?id=com.studio.catarena";
    AddUtils();
    Scene().Tick(1.0f / 60);
    AddUtils();  // removes itself at once: the live one's addresses stay
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(Utils::StorePageURL(), store);

    // Replacing the scene destroys the live Utils, and the static addresses are emptied with it.
    scene_ = std::make_unique<engine::Scene>();  // the next scene: its Utils has not run yet
    EXPECT_EQ(Utils::StorePageURL(), "");
    EXPECT_EQ(Utils::StorePageURLRate(), "");
    AddUtils();
    EXPECT_EQ(Utils::StorePageURL(), "");
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(Utils::StorePageURL(), store);
    EXPECT_EQ(Utils::StorePageURLRate(), "market://details?id=com.studio.catarena");
}

TEST_F(UtilsTest, OnlyAStayOfSixtySecondsOrMoreInTheBackgroundStartsANewSession) {
    struct Case {
        std::chrono::seconds away;
        int sessions;
    };
    // The limit is inclusive: 59 s keeps the session and 60 s starts a second. A stay of 600 s
    // also gives 2, so a long absence counts once and not once per minute.
    for (Case c : {Case{59s, 1}, Case{60s, 2}, Case{600s, 2}}) {
        SCOPED_TRACE(c.away.count());
        // Each case begins as a first start, with no stored count, no events and a new scene;
        // otherwise sessions would add up across cases.
        Settings().DeleteKey(Utils::kSessionCountKey);
        raised_ = 0;
        scene_ = std::make_unique<engine::Scene>();
        AddUtils();
        Scene().Tick(1.0f / 60);
        StayAway(c.away);
        EXPECT_EQ(Utils::SessionCount(), c.sessions);
        EXPECT_EQ(raised_, c.sessions);
    }
}

TEST_F(UtilsTest, ABackgroundStayBeforeTheFirstFrameDoesNotCount) {
    Settings().SetInt(Utils::kSessionCountKey, 4);
    AddUtils();
    // 120 s is well over the limit, yet the count stays at 4. The first frame then adds one
    // session, giving 5 and not 6.
    StayAway(120s);
    EXPECT_EQ(Utils::SessionCount(), 4);
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(Utils::SessionCount(), 5);
}

TEST_F(UtilsTest, ASecondUtilsRemovesItselfAndCountsNothing) {
    Utils& first = AddUtils();
    AddUtils();
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(Utils::instance, &first);
    EXPECT_EQ(Utils::SessionCount(), 1);
    EXPECT_EQ(raised_, 1);
}

TEST_F(UtilsTest, FacebookTriesTheAppFirstAndOpensTheWebPageOnlyWhenNoAppTookTheLink) {
    ScopedUrlOpener urls;
    Utils& utils = AddUtils();
    utils.pages.facebookPageId = "42";
    utils.pages.facebookPageURL = "https://facebook.example/cats";
    Scene().Tick(1.0f / 60);

    utils.OpenFacebookPage();
    utils.OpenFacebookPage();  // a second tap within the second is ignored
    ASSERT_EQ(urls.Opened(), (std::vector<std::string>{"fb://page/42"}));
    // The web page follows one second after the app link. At 0.9 s nothing more has been opened;
    // at 1.1 s the page has.
    Run(0.9f);
    EXPECT_EQ(urls.Opened().size(), 1u);
    Run(0.2f);
    EXPECT_EQ(urls.Opened(), (std::vector<std::string>{"fb://page/42", "https://facebook.example/cats"}));
    Run(0.1f);
    EXPECT_FALSE(utils.facebookPageOppening);

    // The app is there: the game goes to the background within the second, and no web page follows.
    utils.OpenFacebookPage();
    // Leaving the game during the wait shows that an app took the link, which cancels the web
    // page. The third address is thus the new app link, and 5 s is too short to start a session.
    StayAway(5s);
    Run(1.2f);
    EXPECT_EQ(urls.Opened().size(), 3u);
    EXPECT_EQ(urls.Opened().back(), "fb://page/42");
    EXPECT_FALSE(utils.leftApp);
}

TEST_F(UtilsTest, TwitterAndInstagramUseTheirAppLinksAndYoutubeAlwaysTheWeb) {
    ScopedUrlOpener urls;
    Utils& utils = AddUtils();
    utils.pages.twitterName = "tw";
    utils.pages.instagramName = "ig";
    utils.pages.youtubeChannelURL = "https://youtube.example/c";
    Scene().Tick(1.0f / 60);
    utils.OpenTwitterPage();
    utils.OpenInstagramPage();
    utils.OpenYoutubePage();
    utils.OpenYoutubePage();
    EXPECT_EQ(urls.Opened(), (std::vector<std::string>{"twitter://user?screen_name=tw",
                                                        "instagram://user?username=ig", "https://youtube.example/c"}));
    Run(1.2f);
    // Three addresses opened at once, as the second Youtube tap was ignored. After a second
    // Twitter and Instagram each add their web page, which makes five.
    EXPECT_EQ(urls.Opened().size(), 5u);
    EXPECT_FALSE(utils.youtubePageOpening);
}
