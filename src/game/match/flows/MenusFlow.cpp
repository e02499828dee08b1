/*
 * Runs the home screens, the tutorial, the rate, share and social buttons, and the screenshot
 * taken in a match. BuildHome and BuildPopups load the layouts and hand many of their objects to
 * GameManager, through which other flows show and hide them. BuildHome must come before OnCreate,
 * which writes the stored name into its fields. A picture goes from takeScreenshot through
 * TempScreenshotTaker into `screenshot`, is shown by getScreenshotScreen and dropped by
 * screenshotCloser, which leads back home. GameManager's screenshotTaken flag decides whether that
 * popup comes in between.
 */
#include "game/match/flows/MenusFlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/Tutorial.h"
#include "game/match/screens/ScreenKit.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowServices.h"
#include "game/match/flows/MenuServices.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinController.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/Utils.h"
#include "game/ui/ButtonAnim.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::ui::ScreenTransition;

constexpr const char* kScreenshotFacebook = "Hey! Look at that awesome screenshot from #pawbrawl !";
constexpr const char* kScreenshotTwitter = "Hey! Look at that awesome screenshot from #pawbrawl ! ";
constexpr const char* kShareGame = "Check out this game I have just found ! #pawbrawl ";
constexpr const char* kShareSkin = "Hey! Check out #pawbrawl ! I've got a new champion ! ";

void Show(SceneObject* object, bool shown) { ScreenTransition::Set(object, shown); }
bool Shown(const SceneObject* object) { return ScreenTransition::Shown(object); }

void SetActive(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A null image gives a null sprite, so a popup opened before the capture is done shows no older
// picture.
std::shared_ptr<const engine::ui::Sprite> SpriteOf(const std::shared_ptr<const engine::Image>& image) {
    return image ? engine::ui::Sprite::FromImage("screenshot", image) : nullptr;
}

// What one platform's button does, held as member pointers so that PressSocial can run the same
// path for the four platforms.
struct SocialRow {
    const char* event;      // completed with "MainMenu" or "SkinScreen"
    const char* button;
    void (SaveManager::*save)();
    // The platform whose button replaces this one after the press.
    MenusFlow::Social next;
    void (Utils::*page)();
    // Marks the skins that following this platform unlocks.
    bool SkinController::*flag;
};

// The `next` values form a ring: Twitter, Youtube, Instagram, Facebook and Twitter again. A new
// platform has to be linked into it, or no press leads to its button. A value outside the enum is
// treated as Facebook.
SocialRow RowOf(MenusFlow::Social social) {
    using S = MenusFlow::Social;
    switch (social) {
        case S::Twitter:
            return {"Twitter", "Twitter", &SaveManager::FollowTwitter, S::Youtube, &Utils::OpenTwitterPage,
                    &SkinController::isFollowTwitterSkin};
        case S::Youtube:
            return {"Youtube", "Youtube", &SaveManager::SubscribeYoutube, S::Instagram, &Utils::OpenYoutubePage,
                    &SkinController::isYoutubeSkin};
        case S::Instagram:
            return {"Instagram", "Instagram", &SaveManager::FollowInstagram, S::Facebook, &Utils::OpenInstagramPage,
                    &SkinController::isInstagramSkin};
        case S::Facebook:
        default:
            return {"Facebook", "Facebook", &SaveManager::LikeFacebook, S::Twitter, &Utils::OpenFacebookPage,
                    &SkinController::isLikeFacebookSkin};
    }
}

// Falls back to 1080 by 1920 when the object is null, has no rectangle or sits under no canvas, so
// callers can calculate with the result unchecked.
engine::Vec2 CanvasSize(const SceneObject* anyUiObject) {
    auto* rect = anyUiObject ? anyUiObject->GetComponent<engine::ui::RectTransform>() : nullptr;
    engine::ui::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    return canvas ? canvas->Size() : engine::Vec2{1080, 1920};
}

}  // namespace

// ---------------------------------------------------------------- building

void MenusFlow::BuildScreen(SceneObject& canvasRoot) {
    if (GameManager* gm = Gm()) BuildHome(canvasRoot, *gm);
}

// Loads both home screens, then hands their parts to `gm`. The button handlers keep bare pointers
// to `gm` and to this flow, so both have to outlive the screens.
void MenusFlow::BuildHome(SceneObject& canvasRoot, GameManager& gm) {
    GameManager* g = &gm;
    // The handler stores `model` as a bare pointer, which works because string literals are passed
    // in.
    auto play = [g](const char* model) { return [g, model] { g->ClickedPlayButton(model); }; };
    mainScreen = LayoutLoader::Load(canvasRoot, "mainScene", {{"Play", play("EndLess")}});
    LayoutLoader::Actions home{
        {"Play", play("EndLess")},
        {"ModeTime", play("Time")},
        {"ModeEndLess", play("EndLess")},
        {"ModeLevel", play("Level")},
        {"ModeSurvive", play("Survive")},
        {"Skins", [g] { g->getSkinsScene(); }},
        {"Facebook", [this] { PressSocial(Social::Facebook, 1); }},
        {"Twitter", [this] { PressSocial(Social::Twitter, 1); }},
        {"Youtube", [this] { PressSocial(Social::Youtube, 1); }},
        {"Instagram", [this] { PressSocial(Social::Instagram, 1); }},
        {"Leaderboard", [this] { getLeaderboard(); }},
        {"Rate", [this] { rateGame(true); }},
        {"ShareGame", [this] { shareGame(); }},
        {"Tutorial", [this] { getTutorialScene(false); }},
    };
    homeScreen = LayoutLoader::Load(canvasRoot, "deadScene", home);
    // The home screen's play button is the skeletal one; the big buttons breathe.
    if (SceneObject* slot = homeScreen.Find("defaultPlayButtonSlot")) {
        auto* rect = slot->GetComponent<engine::ui::RectTransform>();
        engine::Vec2 centre = rect ? rect->AnchoredPosition() : engine::Vec2{540, 650};
        engine::Vec2 size = rect ? rect->Size() : engine::Vec2{560, 242};
        auto& button = ScreenKit::SkeletonPlayButton(*homeScreen.root, "defaultPlayButton", "开始游戏", centre, size,
                                                   engine::Color::FromHex("#4cd964"), 76, play("EndLess"));
        button.primary = true;
        // Registered under its name so that the Find for gm.defaultPlayButton further down returns
        // it; this has to come first.
        homeScreen.parts.emplace("defaultPlayButton", &button.Object());
    }
    // Where a layout lacks one of the holders, Find gives null and the animation is left out.
    for (ScreenLayout* layout : {&mainScreen, &homeScreen})
        for (const char* name : {"PlayButtonBreath", "skinsButtonBreath"})
            if (SceneObject* holder = layout->Find(name)) holder->AddComponent<ButtonAnim>();
    BuildNameField(mainScreen, mainNameField);
    BuildNameField(homeScreen, homeNameField);

    gm.mainScene = mainScreen.root;
    gm.deadScene = homeScreen.root;
    gm.defaultPlayButton = homeScreen.Find("defaultPlayButton");
    // This is the text object inside the first-play field, not the field itself: MatchStartFlow
    // reads the player's name from it and OnUpdate watches it for changes.
    gm.mainSceneInputField = mainNameField ? &mainNameField->textComponent->Object() : nullptr;
    gm.skinsButtonNewIcon = homeScreen.Find("skinsButtonNewIcon");
    gm.facebookLikeButton = homeScreen.Find("facebookLikeButton");
    gm.twitterLikeButton = homeScreen.Find("twitterLikeButton");
    gm.youtubeButton = homeScreen.Find("youtubeButton");
    gm.instagramButton = homeScreen.Find("instagramButton");
    gm.rateButton = homeScreen.Find("RateButton");
    gm.shareGameButton = homeScreen.Find("shareGameButton");
    gm.lastKillText = homeScreen.Find("lastKillText");
    gm.lastPlayerScoreText = homeScreen.Find("lastPlayerScoreText");
    gm.lastSurviveTimeText = homeScreen.Find("lastSurviveTimeText");
    gm.lastMaxComboText = homeScreen.Find("lastMaxComboText");
    gm.bestKillText = homeScreen.Find("bestKillText");
    gm.bestPlayerScoreText = homeScreen.Find("bestPlayerScoreText");
    gm.bestSurviveTimeText = homeScreen.Find("bestSurviveTimeText");
    gm.bestMaxComboText = homeScreen.Find("bestMaxComboText");
}

// A white field with the name in dark ink, a grey "乔治" while it is empty, and a caret.
void MenusFlow::BuildNameField(ScreenLayout& layout, engine::ui::InputField*& field) {
    SceneObject* panel = layout.Find("NameField");
    // Leaves `field` unset; SetShownName and OnUpdate check for null before they use it.
    if (!panel) return;
    auto* panelRect = panel->GetComponent<engine::ui::RectTransform>();
    engine::Vec2 size = panelRect ? panelRect->Size() : engine::Vec2{700, 130};
    engine::Vec2 mid = size * 0.5f;
    // A field of 700 by 130 gives a font size of 62 (62.4 cut off) and a text box of 640 by 120.
    int fontSize = static_cast<int>(size.y * 0.48f);
    auto& placeholder = ScreenKit::Label(*panel, "Placeholder", "乔治", mid, size - engine::Vec2{60, 10}, fontSize,
                                         engine::Color{0.55f, 0.53f, 0.62f, 1});
    placeholder.outlineWidth = 0;
    auto& text = ScreenKit::Label(*panel, "Text", "", mid, size - engine::Vec2{60, 10}, fontSize,
                                  engine::Color{0.13f, 0.11f, 0.2f, 1});
    text.outlineWidth = 0;
    // A child of the text, so it is placed within the text box: x 0 is the left edge and, for a
    // field height of 130, y 60 is the middle.
    auto& caret = ScreenKit::Panel(text.Object(), "Caret", {0, (size.y - 10) * 0.5f}, {6, size.y * 0.6f},
                                   engine::Color{0.13f, 0.11f, 0.2f, 1}, 0);
    auto& input = panel->AddComponent<engine::ui::InputField>();
    input.textComponent = &text;
    input.placeholder = &placeholder;
    input.caret = &caret;
    input.characterLimit = kNameLimit;
    // Both fields report here, so what is typed in one is copied to the other.
    input.onValueChanged.AddListener([this](const std::string& name) { SetShownName(name); });
    field = &input;
}

// Writes a field when its text differs. The test ends the loop that the change listeners could
// otherwise make, since each field's listener calls back into this method.
void MenusFlow::SetShownName(const std::string& name) {
    for (engine::ui::InputField* field : {mainNameField, homeNameField})
        if (field && field->GetText() != name) field->SetText(name);
}

// Loads the popups and wires their buttons. gm.inGameScene must be set by now, or the match gets
// no screenshot button.
void MenusFlow::BuildPopups(SceneObject& canvasRoot, GameManager& gm) {
    tutorialScreen = LayoutLoader::Load(canvasRoot, "tutorialScene",
                                        {{"Next", [this] { if (tutorialMobileAttack) tutorialMobileAttack->OpenNextTutorial(); }},
                                         {"Close", [this] { CloseTutorial(); }}});
    // Gives null when the layout lacks the page. The button handlers above read
    // tutorialMobileAttack at the moment of the press, so the pages can be made after the layout
    // has loaded.
    auto page = [this](const char* name) -> Tutorial* {
        SceneObject* object = tutorialScreen.Find(name);
        if (!object) return nullptr;
        auto& tutorial = object->AddComponent<Tutorial>();
        tutorial.tutorialParentObject = object;
        return &tutorial;
    };
    tutorialMobileAttack = page("tutorialMobileAttack");
    tutorialMobileUltimate = page("tutorialMobileUltimate");
    if (tutorialMobileAttack) tutorialMobileAttack->nextTutorial = tutorialMobileUltimate;

    rateScreen = LayoutLoader::Load(canvasRoot, "ratePopUp",
                                    {{"Yes", [this] { rateGame(false); }}, {"No", [this] { closeRatePopup(); }}});
    gm.ratePopUp = rateScreen.root;
    screenshotScreen = LayoutLoader::Load(canvasRoot, "screenShotPopUp",
                                          {{"Facebook", [this] { shareScreenShotFacebook(); }},
                                           {"Twitter", [this] { shareScreenShotTwitter(); }},
                                           {"Close", [this] { closeScreenShotScreen(); }}});
    if (auto* image = screenshotScreen.Get<engine::ui::Image>("screenshotImage")) image->preserveAspect = true;
    if (gm.inGameScene) {
        // Loaded under the in-game screen rather than the canvas, so it is hidden along with it.
        screenshotHud = LayoutLoader::Load(*gm.inGameScene, "screenshotHud", {{"Take", [this] { takeScreenshot(); }}});
        if (auto* rect = screenshotHud.Get<engine::ui::RectTransform>("takeScreenshotButton")) {
            // Laid out from the right edge, at the height the layout gives it.
            float y = rect->AnchoredPosition().y - CanvasSize(gm.inGameScene).y * 0.5f;
            // The old position is read before this line because new anchors change what it is
            // measured from. A layout y of 1200 on a canvas 1920 high becomes 240 above the
            // middle.
            rect->SetAnchors({1, 0.5f}, {1, 0.5f});
            rect->SetPivot({1, 0.5f});
            rect->SetAnchoredPosition({0, y});
        }
        // Replaces the x of 0 set above with the place that belongs to screenshotButtonX.
        PlaceScreenshotButton();
    }
    flashScreen = LayoutLoader::Load(canvasRoot, "screenshotFlash", {});
    if (auto* rect = flashScreen.Get<engine::ui::RectTransform>("tempScreenshotParent")) {
        // With centred anchors {0, 0} is the middle of the canvas; the thumbnail's moves in
        // TempScreenshotTaker count from there.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
    }
    if (SceneObject* flash = flashScreen.Find("screenshotFlashImage")) {
        // The flash must not swallow touches meant for the match below it.
        if (auto* image = flash->GetComponent<engine::ui::Image>()) image->raycastTarget = false;
    }
}

// ---------------------------------------------------------------- life cycle

void MenusFlow::OnCreate() {
    // A duplicate stops here and subscribes to nothing, so one event is not handled twice.
    if (!Claim(this)) return;
    engine::EventBus& events = GetScene().Events();
    rateOffer_ = events.Subscribe<RateOfferShown>([this](const RateOfferShown& e) { ApplyRateOffer(e.offer); });
    buttonSlide_ = events.Subscribe<ScreenshotButtonSlide>([this](const ScreenshotButtonSlide& e) { SlideScreenshotButton(e.in); });
    // While this subscription stands, MatchStartFlow counts a listener and sends the first match
    // here instead of falling back to the home screen.
    tutorialRequest_ = events.Subscribe<TutorialRequested>([this](const TutorialRequested&) { getTutorialScene(true); });
    // OnGameEnd belongs to the class and can outlive this object, while the listener captures
    // `this`; the token is kept so that OnDestroy can remove it.
    gameEndToken_ = GameManager::OnGameEnd.Subscribe([this] {
        // A match that ended with a screenshot taken goes on through the screenshot popup.
        GameManager* gm = Gm();
        if (gm && gm->screenshotTaken && !Shown(screenshotScreen.root)) getScreenshotScreen();
    });
    gameEndSubscribed_ = true;
    // A returning player finds the name of the last match in the field.
    std::string stored = Stored::String("PlayerName");
    if (!stored.empty()) SetShownName(stored);
}

void MenusFlow::OnDestroy() {
    if (gameEndSubscribed_) GameManager::OnGameEnd.Unsubscribe(gameEndToken_);
    gameEndSubscribed_ = false;
    Release(this);
}

// While a home screen is up, the spectator camera's fighter is drawn in the clear band between the
// results and the play button instead of a little below the centre (under the play button).
void MenusFlow::KeepHomeFighterClear() {
    GameManager* gm = Gm();
    // An active player object means a match is on, and the camera is then left alone.
    if (!gm || !gm->gameCamera || (gm->playerObject && gm->playerObject->ActiveSelf())) return;
    if (!Shown(gm->mainScene) && !Shown(gm->deadScene)) return;
    auto* camera = gm->gameCamera->GetComponent<engine::Camera>();
    float size = camera ? camera->orthographicSize : 9;
    // The camera moves down to make the fighter appear higher. The 960 canvas units from the
    // middle to the edge match `size` world units: with a size of 9, a target 200 above the middle
    // gives -200 * 9 / 960 = -1.875.
    float wanted = -(kHomeFighterCanvasY - 960) * size / 960;
    engine::Vec3 local = gm->gameCamera->LocalPosition();
    // The exponential keeps the glide equally fast at different frame rates; a frame of 1/60 s
    // closes about 8% of the gap.
    float step = 1 - std::exp(-engine::Time::Delta() * 5);
    local.y += (wanted - local.y) * step;
    gm->gameCamera->SetLocalPosition(local);
}

void MenusFlow::OnUpdate() {
    KeepHomeFighterClear();
    // The name a flow writes into the first-play field (the stored name after a match) reaches both.
    if (GameManager* gm = Gm()) {
        const std::string& shownNow = Hud::TextOf(gm->mainSceneInputField);
        // A focused field is left alone, so the player's typing is not overwritten.
        if (mainNameField && !mainNameField->IsFocused() && shownNow != mainNameField->GetText()) {
            const std::string shown = shownNow;  // the field may write the same text object
            mainNameField->SetText(shown);
            // Reads the field back instead of passing `shown`, so the home field gets exactly what
            // the first field kept.
            SetShownName(mainNameField->GetText());
        }
    }
}

// ---------------------------------------------------------------- tutorial

void MenusFlow::getTutorialScene(bool isFirstTuto) {
    GameManager* gm = Gm();
    FlowAds::RequestNativeInterstitialAd();
    FlowAds::OnUpdateBannerPaused(true);
    FlowServices::SendEvent("UI_Button_MainMenu_Tutorial");
    FlowServices::LogUI_ButtonEvent("MainMenu", "Tutorial", "");
    if (gm && isFirstTuto) {
        // The first-time form leaves the home screen under the tutorial, so closing it lands there.
        Show(gm->mainScene, false);
        Show(gm->deadScene, true);
    } else if (gm) {
        // Opened from a menu, the tutorial replaces whichever home screen is up; CloseTutorial
        // returns to deadScene in either case.
        if (Shown(gm->mainScene))
            Show(gm->mainScene, false);
        else
            Show(gm->deadScene, false);
    }
    Show(tutorialScreen.root, true);
    Tutorial::OpenNewTutorial(tutorialMobileUltimate, tutorialMobileAttack);
}

// Ends on deadScene even if the tutorial was opened from mainScene. After the first-time form the
// player presses play again, and startGame then finds TutorialSeen set.
void MenusFlow::CloseTutorial() {
    Show(tutorialScreen.root, false);
    if (GameManager* gm = Gm()) Show(gm->deadScene, true);
    GetScene().Events().Publish(SkinButtonRefresh{});
    FlowAds::RequestNativeInterstitialAd();
}

// ---------------------------------------------------------------- rate

void MenusFlow::rateGame(bool isFromMainMenu) {
    GameManager* gm = Gm();
    // The flag changes the analytics names and nothing else; the home button and the popup's Yes
    // share the rest.
    if (isFromMainMenu) {
        FlowServices::SendEvent("UI_Button_MainMenu_RateApp");
        FlowServices::LogUI_ButtonEvent("MainMenu", "RateApp", "");
    } else {
        FlowServices::SendEvent("UI_Button_RateAppPopup_Yes");
        FlowServices::LogUI_ButtonEvent("RateAppPopup", "Yes", "");
    }
    // Stored before the manager is checked, so the answer is kept even when there is none.
    Stored::SetInt("GameRated", 1);
    if (!gm) return;
    gm->isRated = true;
    gm->ratePopUpShowed = false;
    Show(gm->rateButton, false);
    Show(gm->ratePopUp, false);
    // With no store address there is nothing to open, and the steps below still run.
    if (!Utils::StorePageURLRate().empty()) platform::Platform::Urls().Open(Utils::StorePageURLRate());
    // A picture waiting to be shown comes first; closing its popup leads on through
    // screenshotCloser.
    if (gm->screenshotTaken)
        getScreenshotScreen();
    else
        Show(gm->deadScene, true);
}

void MenusFlow::closeRatePopup() {
    GameManager* gm = Gm();
    if (!gm) return;
    gm->ratePopUpShowed = false;
    Show(gm->ratePopUp, false);
    Show(gm->rateButton, false);
    Show(gm->shareGameButton, false);
    FlowServices::SendEvent("UI_Button_RateAppPopup_No");
    FlowServices::LogUI_ButtonEvent("RateAppPopup", "No", "");
    gm->isRated = false;
    // Returns before ShowNextUnlockedSkin because screenshotCloser makes that call itself after
    // the popup closes; making it here too would run it twice.
    if (gm->screenshotTaken) {
        getScreenshotScreen();
        return;
    }
    Show(gm->deadScene, true);
    gm->ShowNextUnlockedSkin();
}

// The popup and the share button exclude each other: ShowPopup shows the first, ShowShare the
// second, and another offer hides both. The rate button is hidden in each case.
void MenusFlow::ApplyRateOffer(RateOfferShown::Offer offer) {
    GameManager* gm = Gm();
    if (!gm) return;
    using R = RateOfferShown::Offer;
    Show(gm->ratePopUp, offer == R::ShowPopup);
    Show(gm->rateButton, false);
    Show(gm->shareGameButton, offer == R::ShowShare);
}

// ---------------------------------------------------------------- social buttons and leaderboard

SceneObject* MenusFlow::SocialButton(Social social) const {
    GameManager* gm = Gm();
    if (!gm) return nullptr;
    switch (social) {
        case Social::Twitter: return gm->twitterLikeButton;
        case Social::Youtube: return gm->youtubeButton;
        case Social::Instagram: return gm->instagramButton;
        case Social::Facebook:
        default: return gm->facebookLikeButton;
    }
}

// Pressing Twitter at home, for example, sends UI_Button_MainMenu_Twitter, runs FollowTwitter,
// puts the Youtube button in its place, opens the Twitter page and starts the unlock of locked
// skins that have isFollowTwitterSkin set. A clickedFromMainMenu other than 1 counts as the skin
// screen.
void MenusFlow::PressSocial(Social social, int clickedFromMainMenu) {
    SocialRow row = RowOf(social);
    bool home = clickedFromMainMenu == 1;
    std::string screenName = home ? "MainMenu" : "SkinScreen";
    FlowServices::SendEvent("UI_Button_" + screenName + "_" + row.event);
    FlowServices::LogUI_ButtonEvent(screenName, row.button, "");
    if (SaveManager* save = SaveManager::Instance()) (save->*row.save)();
    ChangeSocialPlatformButton(SocialButton(row.next));
    if (Utils::instance) (Utils::instance->*row.page)();
    GameManager* gm = Gm();
    SkinScreenFlow* skins = SkinScreenFlow::Instance();
    // The event, the save and the page have already been dealt with; just the unlock needs both of
    // these.
    if (!gm || !skins) return;
    for (SkinController* skin : gm->skinsList)
        if (skin && skin->*row.flag && skin->isLocked) skins->StartUnlockWithLatency(skin);
}

// Hides the four buttons before showing one, so at most one of them is up. A null `button` leaves
// none shown.
void MenusFlow::ChangeSocialPlatformButton(SceneObject* button) {
    GameManager* gm = Gm();
    if (!gm) return;
    for (SceneObject* b : {gm->facebookLikeButton, gm->twitterLikeButton, gm->youtubeButton, gm->instagramButton})
        SetActive(b, false);
    SetActive(button, true);
    // The new platform's button turns in, so the change is seen.
    if (button) {
        // Starts upside down and turns to 0 in 0.35 s; OutBack swings a little past the end before
        // it settles.
        button->SetLocalRotation(-180);
        engine::Tweens::LocalRotate(*button, 0, 0.35f).SetEase(engine::Ease::OutBack);
    }
}

void MenusFlow::getLeaderboard() {
    FlowServices::SendEvent("UI_Button_MainMenu_Leaderboard");
    FlowServices::LogUI_ButtonEvent("MainMenu", "Leaderboard", "");
    MenuServices::ShowLeaderboard();
}

// ---------------------------------------------------------------- sharing

std::string MenusFlow::Header() const {
    SkinScreenFlow* skins = SkinScreenFlow::Instance();
    // Empty when there is no last unlocked skin; the names of the skin share events then end in a
    // bare underscore.
    return skins && skins->lastUnlockedSkin ? skins->lastUnlockedSkin->header : std::string();
}

void MenusFlow::shareScreenShotFacebook() {
    FlowServices::SendEvent("UI_Button_ScreenshotPopup_Facebook");
    FlowServices::LogUI_ButtonEvent("ScreenshotPopup", "Facebook", "");
    MenuServices::ShowProgressDialog("Please Wait", "Loading...");
    // The share gets a bare pointer, null when there is no picture; `screenshot` keeps the
    // ownership.
    MenuServices::ShareOnFacebook(std::string(kScreenshotFacebook) + Utils::StorePageURL(), screenshot.get());
    MenuServices::HideProgressDialog();
}

void MenusFlow::shareScreenShotTwitter() {
    FlowServices::SendEvent("UI_Button_ScreenshotPopup_Twitter");
    FlowServices::LogUI_ButtonEvent("ScreenshotPopup", "Twitter", "");
    MenuServices::ShowProgressDialog("Please Wait", "Loading...");
    MenuServices::ShareOnTwitter(std::string(kScreenshotTwitter) + Utils::StorePageURL(), screenshot.get());
    MenuServices::HideProgressDialog();
}

void MenusFlow::shareGame() {
    FlowServices::SendEvent("UI_Button_MainMenu_ShareGameLink");
    FlowServices::LogUI_ButtonEvent("MainMenu", "ShareGameLink", "");
    MenuServices::ShareSheet("Share...", std::string(kShareGame) + Utils::StorePageURL());
}

// Shares whatever picture `screenshot` holds at the time, so it has to be filled before the button
// is pressed.
void MenusFlow::shareSkinOnFacebook() {
    std::string h = Header();
    FlowServices::SendEvent("UI_Button_UnlockedSkinPopup_Facebook_" + h);
    FlowServices::LogUI_ButtonEvent("UnlockedSkinPopup", "Facebook", h);
    MenuServices::ShowProgressDialog("Please Wait", "Loading...");
    MenuServices::ShareOnFacebook(std::string(kShareSkin) + Utils::StorePageURL(), screenshot.get());
    MenuServices::HideProgressDialog();
}

void MenusFlow::shareSkinOnTwitter() {
    std::string h = Header();
    FlowServices::SendEvent("UI_Button_UnlockedSkinPopup_Twitter_" + h);
    FlowServices::LogUI_ButtonEvent("UnlockedSkinPopup", "Twitter", h);
    MenuServices::ShowProgressDialog("Please Wait", "Loading...");
    MenuServices::ShareOnTwitter(std::string(kShareSkin) + Utils::StorePageURL(), screenshot.get());
    MenuServices::HideProgressDialog();
}

// ---------------------------------------------------------------- screenshot in a match

// The frame loop's step: once the player has survived 3 s, the button slides in (once per match).
void MenusFlow::SlideScreenshotButtonIn() {
    GameManager* gm = Gm();
    // screenShotButtonOpened limits the slide to once a match; MatchStartFlow::startGame clears
    // it.
    if (!gm || !gm->player || gm->screenShotButtonOpened) return;
    if (gm->player->vitals.isDead || !gm->playerObject || !gm->playerObject->ActiveSelf()) return;
    if (gm->playerDieTime <= 3) return;
    gm->screenShotButtonOpened = true;
    SlideScreenshotButton(true);
}

// Both directions go through the one mover_ handle, so a new slide replaces a running one rather
// than competing with it for screenshotButtonX.
void MenusFlow::SlideScreenshotButton(bool isOpening) { RestartCoroutine(mover_, takeScreenshotButtonMover(isOpening)); }

// Anchored x: 235 is out of sight to the right, 30 fully in; the real rectangle follows it.
void MenusFlow::PlaceScreenshotButton() {
    SceneObject* button = screenshotHud.Find("takeScreenshotButton");
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    float width = rect->Size().x;
    // Right anchor and pivot make x the offset from the right edge: -24 leaves a margin of 24, and
    // width + 12 puts the button wholly outside. A width of 200 and a screenshotButtonX of 132.5
    // give t = 0.5 and x = -24 + 236 * 0.5 = 94.
    float inX = -24;
    float outX = width + 12;
    float t = (screenshotButtonX - kButtonIn) / (kButtonOut - kButtonIn);
    rect->SetAnchoredPosition({inX + (outX - inX) * t, rect->AnchoredPosition().y});
}

// Starts from the current x, so a slide reversed midway does not jump. The last step may run past
// the target, hence the final assignment: in steps of 10, say, x goes from 35 to 25 and is then
// set to 30.
engine::Task MenusFlow::takeScreenshotButtonMover(bool isOpening) {
    if (isOpening) {
        while (screenshotButtonX > kButtonIn) {
            screenshotButtonX -= kButtonStep;
            PlaceScreenshotButton();
            co_await engine::WaitSeconds{0.01f};
        }
        screenshotButtonX = kButtonIn;
    } else {
        while (screenshotButtonX < kButtonOut) {
            screenshotButtonX += kButtonStep;
            PlaceScreenshotButton();
            co_await engine::WaitSeconds{0.01f};
        }
        screenshotButtonX = kButtonOut;
    }
    PlaceScreenshotButton();
}

void MenusFlow::takeScreenshot() {
    GameManager* gm = Gm();
    // Set at once, before the picture exists; the game-end listener reads it to decide on the
    // popup.
    if (gm) gm->screenshotTaken = true;
    SlideScreenshotButton(false);
    // Drops the old picture so that it cannot be shown or shared while the new capture is running.
    screenshot.reset();
    RestartCoroutine(taker_, TempScreenshotTaker());
}

engine::Task MenusFlow::TempScreenshotTaker() {
    // The button stays inert until the thumbnail animation completes, so a second tap cannot start
    // another capture over this one.
    Hud::SetInteractable(screenshotHud.Find("takeScreenshotButton"), false);
    co_await engine::WaitEndOfFrame{};
    // Reset before the overlay is switched on, so no leftover brightness shows for a frame.
    flashAlpha = 0;
    Hud::SetAlpha(flashScreen.Find("screenshotFlashImage"), 0);
    SetActive(flashScreen.root, true);
    isFlashIncreasing = isFlashing = true;
    // Lives in this coroutine's frame across the wait, because CaptureWithLogo writes to it
    // through a reference.
    std::shared_ptr<const engine::Image> shot;
    co_await MenuServices::CaptureWithLogo(shot);
    screenshot = shot;
    SceneObject* parent = flashScreen.Find("tempScreenshotParent");
    SceneObject* thumb = flashScreen.Find("screenshotTempImage");
    if (auto* image = thumb ? thumb->GetComponent<engine::ui::Image>() : nullptr) {
        image->sprite = SpriteOf(screenshot);
        image->preserveAspect = true;
    }
    SetActive(parent, true);
    if (parent) {
        engine::Vec2 canvas = CanvasSize(parent);
        parent->SetLocalScale(1);
        Hud::SetAnchoredPosition(parent, {0, 0});
        // An earlier animation on the same object would pull against this one, and its completion
        // could hide the new thumbnail.
        thumbnailSequence_.Kill();
        thumbnailSequence_ = engine::Tweens::CreateSequence();
        // On a canvas of 1080 by 1920 the picture waits 0.2 s, shrinks to a fifth, moves to (432,
        // 576), rests for 1 s and leaves towards x 1080, past the right edge at 540: 2.1 s
        // altogether.
        thumbnailSequence_.AppendInterval(0.2f)
            .Append(engine::Tweens::Scale(*parent, 0.2f, 0.2f))
            .Append(Hud::MoveAnchored(parent, {0.4f * canvas.x, 0.3f * canvas.y}, 0.2f))
            .AppendInterval(1)
            .Append(Hud::MoveAnchored(parent, {canvas.x, 0.3f * canvas.y}, 0.5f))
            .OnComplete([this, parent] {
                // Scale and place are put back for the next picture, and the button works again
                // from here.
                parent->SetActive(false);
                parent->SetLocalScale(1);
                Hud::SetAnchoredPosition(parent, {0, 0});
                Hud::SetInteractable(screenshotHud.Find("takeScreenshotButton"), true);
            })
            .SetTarget(Object());
    }
}

// Advances the flash by one frame. The rise runs at flashSpeed up to kFlashPeak and the fade at a
// quarter of that, so fading takes about four times as long.
void MenusFlow::ScreenshotFlash(float frameSeconds) {
    if (!isFlashing) return;
    if (isFlashIncreasing) {
        if (flashAlpha < kFlashPeak)
            flashAlpha = std::min(flashAlpha + frameSeconds * flashSpeed, kFlashPeak);
        else
            isFlashIncreasing = false;
    } else if (flashAlpha > 0) {
        flashAlpha += frameSeconds * flashSpeed * -0.25f;
    } else {
        isFlashing = false;
        flashAlpha = 0;
    }
    // The last step of the fade can land below 0, so the value is clamped for display; the next
    // call sets it to 0 and ends the flash.
    Hud::SetAlpha(flashScreen.Find("screenshotFlashImage"), std::max(flashAlpha, 0.0f));
    if (!isFlashing && !Shown(flashScreen.Find("tempScreenshotParent"))) SetActive(flashScreen.root, false);
}

// Reached from the game-end listener and from both answers of the rate popup. The match and home
// screens are hidden first, so the popup does not share the canvas with them.
void MenusFlow::getScreenshotScreen() {
    GameManager* gm = Gm();
    if (gm) {
        Show(gm->inGameScene, false);
        Show(gm->mainScene, false);
        Show(gm->deadScene, false);
    }
    if (auto* image = screenshotScreen.Get<engine::ui::Image>("screenshotImage")) image->sprite = SpriteOf(screenshot);
    FlowServices::SendEvent("UI_Popup_Screenshot");
    MenuServices::LogUI_PopupEvent("Screenshot", "");
    Show(screenshotScreen.root, true);
}

void MenusFlow::closeScreenShotScreen() {
    // Cleared as the popup closes, so that a later rate answer does not open it again.
    if (GameManager* gm = Gm()) gm->screenshotTaken = false;
    Show(screenshotScreen.root, false);
    RestartCoroutine(closer_, screenshotCloser());
}

engine::Task MenusFlow::screenshotCloser() {
    co_await engine::WaitSeconds{0.25f};
    GameManager* gm = Gm();
    if (!gm) co_return;
    PlayerController* input = gm->playerController;
    bool revived = input && input->isStartingFromRevive;
    // A score of 1000000 or more with isStartBiggerReady set and no revive ends the sequence here:
    // no interstitial is counted, the picture is kept and deadScene is not opened by this task.
    if (gm->tempPlayerScore > 999999 && gm->isStartBiggerReady && !revived) {
        engine::Log::Debug("不想加生命了screenshotCloser");
        co_return;
    }
    if (SaveManager* save = SaveManager::Instance()) {
        save->AddInterstitialCount();
        FlowServices::SetInterstitialUserProperty(save->state.interstitialCount);
    }
    // Lets go of the picture here and in the capture component; until the next capture there is
    // nothing to share.
    screenshot.reset();
    if (CaptureScreenshot::instance) CaptureScreenshot::instance->ClearScreenshots();
    co_await engine::WaitSeconds{0.5f};
    // The revive mark is used up here, so the next close is not taken for one after a revive.
    if (revived)
        input->isStartingFromRevive = false;
    else
        Stored::SetInt("StartBiggerReady", 1);
    gm->ShowNextUnlockedSkin();
    Show(gm->deadScene, true);
}

}  // namespace game
