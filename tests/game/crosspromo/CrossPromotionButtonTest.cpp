/*
 * Tests the promotion button in two settings. The first uses an idle handler: tests raise the
 * success event or plant a result by hand, then run frames and watch the slide, the pulse and the
 * icon. The second builds the game's whole scene against a local server and follows a promotion
 * from the first session to the opened store page.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/MatchScene.h"
#include "game/crosspromo/CrossPromotionButton.h"
#include "game/crosspromo/CrossPromotionFixture.h"
#include "game/match/screens/ScreenKit.h"
#include "game/skins/SkinCatalog.h"

using game::CrossPromotionButton;
using game::CrossPromotionHandler;
using game::CrossPromotionPrefab;

namespace {

class CrossPromotionButtonTest : public CrossPromotionFixture {
protected:
    void SetUp() override {
        CrossPromotionFixture::SetUp();
        AddHandler(game::CrossPromotionSettings{});  // idle: the tests hand in the ads themselves
        auto& canvas = engine::ui::Canvas::Create(Scene(), "Canvas");
        screen_ = &game::ScreenKit::Fill(canvas.Object(), "Home");
        // The screen is off before the button is built, so the button is not enabled until a test
        // switches the screen on. That lets a test plant an ad first.
        screen_->SetActive(false);
        button_ = &CrossPromotionPrefab::BuildButton(*screen_);
    }
    // A plain one-colour picture. Each call makes a new object, and the tests compare pictures by
    // pointer.
    static std::shared_ptr<engine::Image> Picture(engine::Rgba8 colour = {200, 40, 40, 255}) {
        return std::make_shared<engine::Image>(16, 16, colour);
    }
    // Plants a filled result without a server. The flag says whether the ad counts as already
    // handed out. Call it before the screen goes on, because the button looks at the result when
    // it is enabled.
    static void OfferAd(std::shared_ptr<engine::Image> image, bool showed) {
        game::CrossPromotionFillResponse fill;
        fill.status = "FILL";
        fill.project.store_url = "https://play.google.com/store/apps/details?id=com.studio.catmaze";
        CrossPromotionHandler::result.emplace(fill, std::move(image), showed);
    }
    float X() const { return button_->buttonRect->AnchoredPosition().x; }
    float IconScale() const { return button_->appIcon->Object().LocalScale().x; }
    const engine::Image* IconImage() const {
        return button_->appIcon->sprite ? button_->appIcon->sprite->image.get() : nullptr;
    }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 0.25 s gives 15 frames.
    void Run(float seconds) { RunFrames(int(seconds * 60 + 0.5f)); }

    engine::SceneObject* screen_ = nullptr;
    CrossPromotionButton* button_ = nullptr;
};

TEST_F(CrossPromotionButtonTest, AnAdSlidesTheButtonInThenItPulsesEveryTenSeconds) {
    screen_->SetActive(true);
    EXPECT_FLOAT_EQ(X(), CrossPromotionPrefab::kHiddenX);
    EXPECT_FLOAT_EQ(button_->endPosition.x, 110);
    EXPECT_FLOAT_EQ(button_->endPosition.y, button_->startPosition.y);
    auto image = Picture();
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(image);
    EXPECT_EQ(IconImage(), image.get());
    // Partway through the slide, so the button must be strictly between its two ends. The next
    // 0.35 s bring the total to 0.6 s, when it has arrived.
    Run(0.25f);
    EXPECT_GT(X(), CrossPromotionPrefab::kHiddenX);
    EXPECT_LT(X(), 110);
    Run(0.35f);
    EXPECT_FLOAT_EQ(X(), 110);

    Run(9.2f);  // 9.8 s after the ad
    EXPECT_FLOAT_EQ(IconScale(), 1);
    // 10.3 s after the ad, so the pulse that began at 10 s is near its peak.
    Run(0.5f);  // growing to 1.1 over 0.3 s
    EXPECT_GT(IconScale(), 1.02f);
    // At 11 s the icon has grown and shrunk back to its normal size.
    Run(0.7f);
    EXPECT_FLOAT_EQ(IconScale(), 1);
}

TEST_F(CrossPromotionButtonTest, EnablingWithAnAdHandedOutShowsItAtOnceAndPulses) {
    OfferAd(Picture(), true);
    screen_->SetActive(true);
    // No frame has run yet: an ad that was handed out before appears in place without sliding.
    EXPECT_FLOAT_EQ(X(), 110);
    // 0.2 s into the first pulse, while the icon is still growing.
    Run(10.2f);
    EXPECT_GT(IconScale(), 1.0f);
}

TEST_F(CrossPromotionButtonTest, EnablingWithAnAdNotYetHandedOutSlidesInAndMarksIt) {
    auto image = Picture();
    OfferAd(image, false);
    screen_->SetActive(true);
    // Enabling the button takes the ad, and that must mark it as handed out on the handler.
    EXPECT_TRUE(CrossPromotionHandler::Instance()->IsAdShowed());
    EXPECT_EQ(IconImage(), image.get());
    EXPECT_FLOAT_EQ(X(), CrossPromotionPrefab::kHiddenX);
    Run(0.6f);
    EXPECT_FLOAT_EQ(X(), 110);
}

TEST_F(CrossPromotionButtonTest, ASessionEventPutsItBackAndStopsSlideAndPulse) {
    screen_->SetActive(true);
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(Picture());
    // Twelve frames leave the slide unfinished, so the session event has a running movement to
    // stop.
    Run(0.2f);
    NewSession();
    EXPECT_FLOAT_EQ(X(), CrossPromotionPrefab::kHiddenX);
    // Long enough for both the slide and the start of a pulse at 10 s, had either of them survived
    // the session event.
    Run(11);
    EXPECT_FLOAT_EQ(X(), CrossPromotionPrefab::kHiddenX);
    EXPECT_FLOAT_EQ(IconScale(), 1);
}

TEST_F(CrossPromotionButtonTest, ANewAdReplacesTheIconAndNoImageHidesTheButton) {
    screen_->SetActive(true);
    auto first = Picture();
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(first);
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(first);  // the same picture twice stays
    EXPECT_EQ(IconImage(), first.get());
    std::weak_ptr<engine::Image> old = first;
    // Drops the test's own reference. The fixture also keeps the latest picture, but the next
    // event replaces that one, so the old picture expires once the button lets go of it too.
    first.reset();
    auto second = Picture({20, 200, 40, 255});
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(second);
    EXPECT_EQ(IconImage(), second.get());
    EXPECT_TRUE(old.expired());  // the previous campaign's picture is gone
    Run(0.6f);
    // An event without a picture sends a button that is already in place back to its hidden
    // position.
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(nullptr);
    EXPECT_FLOAT_EQ(X(), CrossPromotionPrefab::kHiddenX);
}

TEST_F(CrossPromotionButtonTest, ADisabledButtonHearsNothing) {
    screen_->SetActive(true);
    screen_->SetActive(false);
    // Switching the screen off must end the button's subscription, so this picture never reaches
    // the icon.
    CrossPromotionHandler::OnCrossPromotionSuccess.Invoke(Picture());
    EXPECT_EQ(IconImage(), nullptr);
}

// The game's own scene, pointed at the local server through the environment.
class CrossPromotionSceneTest : public CrossPromotionFixture {
protected:
    // Remembers the name for TearDown. The pointer itself is stored, so it must stay valid until
    // then.
    void SetEnv(const char* name, const std::string& value) {
        setenv(name, value.c_str(), 1);
        set_.push_back(name);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so values left behind would reach later
        // tests.
        for (const char* name : set_) unsetenv(name);
        CrossPromotionFixture::TearDown();
    }
    std::vector<const char*> set_;
};

TEST_F(CrossPromotionSceneTest, TheFirstSessionOfTheGameShowsThePromotionAndATapOpensTheStore) {
    LocalCrossPromoServer server;
    SetEnv(game::CrossPromotionSettings::kUrlVariable, server.Url());
    SetEnv(game::CrossPromotionSettings::kApiKeyVariable, LocalCrossPromoServer::kApiKey);
    SetEnv(game::CrossPromotionSettings::kApiSecretVariable, LocalCrossPromoServer::kApiSecret);
    SetEnv(game::CrossPromotionSettings::kCaFileVariable, server.CaFile());
    // Comes after the variables are set, so that the scene finds the local server's address, keys
    // and certificate file.
    game::MatchScene::Build(Scene(), game::MatchPrefabs::Placeholders(), game::MatchTuning::Load(),
                            game::SkinCatalog::Load());
    engine::HttpClient::Of(Scene()).SetNetworkWait(0.004);
    ASSERT_NE(CrossPromotionHandler::Instance(), nullptr);
    ASSERT_TRUE(RunUntil([] { return CrossPromotionHandler::Instance()->IsAdShowed(); }));
    // 40 frames are about 0.67 s, enough for the 0.6 s slide to end.
    RunFrames(40);

    game::GameManager& gm = *game::GameManager::Instance;
    engine::SceneObject* buttonObject = gm.mainScene->FindDescendant("CrossPromotionButton");
    ASSERT_NE(buttonObject, nullptr);
    EXPECT_FLOAT_EQ(buttonObject->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().x, 110);
    const auto requests = server.Requests("ad");
    ASSERT_EQ(requests.size(), 1u);
    // Stored settings start out fresh, so building the game makes this session number 1.
    EXPECT_EQ(nlohmann::json::parse(requests[0]["plain"].get<std::string>())["meta"]["session_id"], 1);

    buttonObject->GetComponent<engine::ui::Button>()->Press();
    // The store opens some frames after the tap, because the click is reported to the server
    // first.
    ASSERT_TRUE(RunUntil([&] { return !urls_->Opened().empty(); }));
    EXPECT_EQ(server.Requests("action").size(), 1u);
}

}  // namespace
