#pragma once
// The menus around the matches: the first-play and home screens with the player's name field, the
// two-page tutorial, the rate popup, the rotating social button, the leaderboard and share buttons,
// and the in-match screenshot (the button that slides in, the white flash, the flying thumbnail and
// the screenshot popup). The home screens are built before the match controller's creation (it fills
// them); the popups after the match flows, so they draw over the end screens.
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/MatchFlow.h"

namespace engine {
class Image;
namespace ui {
class Image;
class InputField;
}  // namespace ui
}  // namespace engine

namespace game {

class Tutorial;

class MenusFlow : public MatchFlow, public engine::SceneSingleton<MenusFlow> {
public:
    static constexpr int kNameLimit = 16;         // code points of the name field
    static constexpr float kButtonOut = 235, kButtonIn = 30, kButtonStep = 7.5f;
    static constexpr float kFlashPeak = 0.45f;
    // Where the spectator camera's fighter is drawn behind the home screens (canvas units, y up).
    static constexpr float kHomeFighterCanvasY = 1000;

    ScreenLayout mainScreen, homeScreen, tutorialScreen, rateScreen, screenshotScreen, screenshotHud, flashScreen;
    engine::ui::InputField* mainNameField = nullptr;
    engine::ui::InputField* homeNameField = nullptr;
    Tutorial* tutorialMobileAttack = nullptr;
    Tutorial* tutorialMobileUltimate = nullptr;

    // The screenshot button's way in and out: anchored x, 235 out of sight, 30 in.
    float screenshotButtonX = kButtonOut;
    // The white flash.
    float flashSpeed = 4;
    float flashAlpha = 0;
    bool isFlashIncreasing = false;
    bool isFlashing = false;
    // The last capture, shown by the thumbnail and the popup (the share buttons send it).
    std::shared_ptr<const engine::Image> screenshot;

    // The first-play and home screens (before the match controller's creation).
    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void BuildHome(engine::SceneObject& canvasRoot, GameManager& gm);
    // Tutorial, rate and screenshot popups, the flash, and the screenshot button on the match screen.
    void BuildPopups(engine::SceneObject& canvasRoot, GameManager& gm);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Tutorial.
    void getTutorialScene(bool isFirstTuto);
    void CloseTutorial();
    // Rate.
    void rateGame(bool isFromMainMenu);
    void closeRatePopup();
    void ApplyRateOffer(RateOfferShown::Offer offer);
    // Social buttons: 1 = pressed on a home screen, anything else = on the skin screen.
    enum class Social { Facebook, Twitter, Youtube, Instagram };
    void PressSocial(Social social, int clickedFromMainMenu);
    void ChangeSocialPlatformButton(engine::SceneObject* button);
    void getLeaderboard();
    // Sharing.
    void shareScreenShotFacebook();
    void shareScreenShotTwitter();
    void shareGame();
    void shareSkinOnFacebook();
    void shareSkinOnTwitter();
    // Screenshot in a match.
    void SlideScreenshotButtonIn();
    engine::Task takeScreenshotButtonMover(bool isOpening);
    void SlideScreenshotButton(bool isOpening);
    void takeScreenshot();
    engine::Task TempScreenshotTaker();
    void ScreenshotFlash(float frameSeconds);
    void getScreenshotScreen();
    void closeScreenShotScreen();
    engine::Task screenshotCloser();

    // The name fields show the same name; editing one updates the other.
    void SetShownName(const std::string& name);

private:
    void BuildNameField(ScreenLayout& layout, engine::ui::InputField*& field);
    void PlaceScreenshotButton();
    void KeepHomeFighterClear();
    engine::SceneObject* SocialButton(Social social) const;
    std::string Header() const;

    engine::Coroutine mover_, taker_, closer_;
    engine::Sequence thumbnailSequence_;
    engine::Subscription rateOffer_, buttonSlide_, tutorialRequest_;
    int gameEndToken_ = 0;
    bool gameEndSubscribed_ = false;
};

}  // namespace game
