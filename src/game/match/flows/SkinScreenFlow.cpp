/*
 * Builds the strip of skin cards from the catalogue and runs the screens around it: paging, the
 * unlock announcement, the watch-a-video panel and the skill popup. Swipes, arrow keys and focus
 * changes all end in SnapToCard, which works on a strip position where card i is centred at minus
 * i pitches. A watched video goes from WatchSkinAd to onSkinAdWatched, which either starts another
 * wait or opens the announcement. That panel remembers its card in tempAdSkin until it is closed.
 * Coroutines wait for skeletons to exist before dressing them, and the menu's skin preview is
 * refreshed after changes.
 */
#include "game/match/flows/SkinScreenFlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/Slot.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/NewIconScript.h"
#include "game/match/UnlockSkin.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowServices.h"
#include "game/match/flows/MenuServices.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/Stored.h"
#include "game/match/screens/ScreenKit.h"
#include "game/persistence/SaveManager.h"
#include "game/skills/SkillLabels.h"
#include "game/skins/ColorSelector.h"
#include "game/skins/DefaultSkinSlots.h"
#include "game/skins/SkillIcons.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::ScreenTransition;
using K = ScreenKit;

constexpr Vec2 kCardSize{420, 640};
const Color kInk{0.13f, 0.11f, 0.2f, 1};
const Color kGold = Color::FromHex("#ffd23f");
// Cards of the skins that came with this build carry a one-time "new" marker.
constexpr size_t kNewSkins = 4;
// The skin's name is appended to this prefix, which gives each marked card an id of its own.
constexpr const char* kNewMarkerPrefix = "NewSkin_build9_";

void Show(SceneObject* object, bool shown) { ScreenTransition::Set(object, shown); }
bool Shown(const SceneObject* object) { return ScreenTransition::Shown(object); }
void SetActive(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The first count above zero decides the text, in the order written here, so a skin with both a
// kill total and a score goal shows only the kill total. A surviveTime of 60 alone gives "生存超过 60
// 秒". A skin with no goal is described as won in the lottery.
std::string Goal(const SkinCatalog::Skin& s) {
    if (s.killProgressCount > 0) return "累计击杀 " + std::to_string(s.killProgressCount);
    if (s.oneGameKillCount > 0) return "单局击杀 " + std::to_string(s.oneGameKillCount);
    if (s.scoreCount > 0) return "单局得分超过 " + std::to_string(s.scoreCount);
    if (s.surviveTime > 0) return "生存超过 " + std::to_string(s.surviveTime) + " 秒";
    if (s.maxComboCount > 0) return "连击超过 x" + std::to_string(s.maxComboCount);
    return "抽奖获得";
}

// Decided by exclusion: whatever is not the default skin, a social skin or a video skin counts.
// Lottery skins without any goal therefore count too and also get the direct video button.
bool IsProgressSkin(const SkinCatalog::Skin& s) {
    return !s.isDefaultSkin && !s.isLikeFacebookSkin && !s.isFollowTwitterSkin && !s.isYoutubeSkin &&
           !s.isInstagramSkin && !s.isWatchAdSkin;
}

// A missing graphic reads as white, so copying a look from an incomplete card still yields a valid
// colour.
Color ColorOf(const engine::ui::Graphic* g) { return g ? g->color : Color::White(); }

}  // namespace

// ---------------------------------------------------------------- building

void SkinScreenFlow::BuildScreen(SceneObject& canvasRoot) {
    // The cards need GameManager for the references stored in BuildSkins, so without one no skin
    // screen is built.
    if (GameManager* gm = Gm()) BuildSkins(canvasRoot, *gm, SkinCatalog::Load());
}

void SkinScreenFlow::BuildSkins(SceneObject& canvasRoot, GameManager& gm, const SkinCatalog& catalog) {
    skinsScreen = LayoutLoader::Load(canvasRoot, "skinsScene", {{"Close", [this] { closeSkinsScene(); }}});
    gm.skinsScene = skinsScreen.root;
    SceneObject& viewport = skinsScreen.Part("Viewport");
    viewport.AddComponent<engine::ui::RectMask2D>();
    auto& hit = viewport.AddComponent<engine::ui::Image>();
    hit.color = Color::Clear();  // takes the swipes between the cards
    auto* viewRect = viewport.GetComponent<engine::ui::RectTransform>();
    // The strip is exactly one pitch wide per card, which lets positions convert to card indices
    // by dividing by kCardPitch.
    float width = kCardPitch * static_cast<float>(catalog.skins.size());
    SceneObject& content = K::Node(viewport, "Strip", {0, viewRect ? viewRect->Size().y * 0.5f : 400},
                                   {width, viewRect ? viewRect->Size().y : 800});
    strip = content.GetComponent<engine::ui::RectTransform>();
    // Anchor and pivot both sit at the left middle, so the anchored x is the distance from the
    // viewport's left edge to the strip's left edge. StripPosition and SetStripPosition depend on
    // this; another pivot would shift each card off centre.
    strip->SetAnchors({0, 0.5f}, {0, 0.5f});
    strip->SetPivot({0, 0.5f});
    strip->SetAnchoredPosition({0, 0});
    gm.skinsParent = &content;
    // Cards are added in catalogue order and straight under the strip, so a card's sibling index
    // is its catalogue index. The strip must already have its size, since BuildCard centres each
    // card on half its height.
    for (size_t i = 0; i < catalog.skins.size(); ++i) BuildCard(catalog, i);
    auto& scroll = viewport.AddComponent<engine::ui::ScrollRect>();
    scroll.content = strip;
    scroll.vertical = false;
    // Inertia and edge limits are off because the flow decides where the strip comes to rest:
    // EndDrag picks a card and SnapToCard clamps it to the strip's ends.
    scroll.inertia = false;
    scroll.movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    // The start position is kept in strip coordinates, so EndDrag receives how far the strip
    // itself moved; a negative value means it moved left, towards later cards.
    scroll.onBeginDrag.AddListener([this](engine::ui::PointerEventData&) { dragStart_ = StripPosition(); });
    scroll.onEndDrag.AddListener([this](engine::ui::PointerEventData&) { EndDrag(StripPosition() - dragStart_); });
    scroll_ = &scroll;
    // Moves the strip from its raw zero to the place where the first card is centred.
    SetStripPosition(0);
}

void SkinScreenFlow::BuildCard(const SkinCatalog& catalog, size_t index) {
    const SkinCatalog::Skin& data = catalog.skins[index];
    // The centre lies half a pitch into the card's own slot: card 0 at 0.5 pitches, card 3 at 3.5.
    // StripPosition subtracts the same half pitch.
    SceneObject& card = K::Node(strip->Object(), data.skinName,
                                {kCardPitch * (static_cast<float>(index) + 0.5f), strip->Size().y * 0.5f}, kCardSize);
    auto& skin = card.AddComponent<SkinController>();
    // The catalogue values are copied into the controller first; the parts built below are then
    // handed to it as pointers, so SkinController can switch and recolour them later.
    data.ApplyTo(skin);
    skin.skillIcon = SkillIcons::Icon(data.skillType);
    skin.skillGlowIcon = SkillIcons::GlowIcon(data.skillType);
    Vec2 mid = kCardSize * 0.5f;
    skin.background = &K::Panel(card, "Background", mid, kCardSize, data.backgroundColor, 40);
    skin.background->outlineColor = K::Darker(data.skinColor, 0.7f);
    skin.background->outlineWidth = 8;
    skin.background->shadowColor = Color{0, 0, 0, 0.35f};
    skin.circleBackgroundBack =
        &K::Circle(card, "CircleBack", {210, 410}, 320, K::Darker(data.skinColor, 0.85f).WithAlpha(0.5f));
    skin.circleBackgroundFront = &K::Circle(card, "CircleFront", {210, 410}, 260, data.skinColor);
    SceneObject& preview = K::Node(card, "Preview", {210, 410}, {260, 260});
    auto& anim = preview.AddComponent<engine::SkeletonGraphic>("cat");
    anim.initialSkinName = data.skinName;
    anim.startingAnimation = "idle";
    anim.raycastTarget = false;
    skin.bodyAnimation = &anim;
    skin.nameText = &K::Label(card, "Name", data.displayName, {210, 210}, {400, 80}, 56);
    // Button handlers keep this pointer by value. They run long after BuildCard has returned, so
    // they must not refer to its locals.
    SkinController* s = &skin;
    auto& badge = K::Button(card, "SkillBadge", "", {345, 565}, {104, 104}, Color::White().WithAlpha(0.25f), 20,
                            [this, s] { OpenSkillPopup(s); });
    badge.GetComponent<engine::ui::Image>()->shape = engine::ui::Image::Shape::Circle;
    auto& icon = K::Panel(badge.Object(), "MiniSkillIcon", {52, 52}, {88, 88}, Color::White(), 0);
    icon.sprite = skin.skillIcon;
    skin.miniSkillIcon = &icon;
    skin.equipButton = &K::Button(card, "EquipButton", "装备", {210, 85}, {320, 110}, Color::FromHex("#4cd964"), 52,
                                  [s] { s->equipSkin(); })
                            .Object();
    skin.equippedArea = &K::Panel(card, "EquippedArea", {210, 85}, {320, 110}, kGold, 40).Object();
    skin.equippedTextImage = &K::Label(card, "EquippedText", "已装备", {210, 85}, {320, 110}, 52, kInk).Object();
    if (data.isDefaultSkin) BuildColorPanel(card, skin);

    auto& locked = K::Panel(card, "LockedPanel", mid, kCardSize, Color{0.05f, 0.04f, 0.1f, 0.6f}, 40);
    skin.lockedPanel = &locked.Object();
    auto& shackle = K::Panel(locked.Object(), "Shackle", {210, 470}, {84, 100}, Color::Clear(), 40);
    shackle.outlineColor = Color::FromHex("#c9cbd6");
    shackle.outlineWidth = 16;
    auto& lock = K::Panel(locked.Object(), "Lock", {210, 400}, {130, 105}, Color::FromHex("#c9cbd6"), 22);
    lock.outlineColor = kInk;
    lock.outlineWidth = 6;
    K::Circle(lock.Object(), "Keyhole", {65, 50}, 26, kInk);
    auto& progress = K::Panel(locked.Object(), "ProgressPanel", {210, 95}, {380, 150}, Color{0, 0, 0, 0.35f}, 30);
    skin.progressPanel = &progress.Object();
    K::Label(progress.Object(), "Goal", Goal(data), {190, 105}, {360, 60}, 38);
    skin.progressText = &K::Label(progress.Object(), "Progress", "", {190, 40}, {360, 60}, 44, kGold);
    struct Unlock {
        const char* name;
        const char* caption;
        const char* color;
        SceneObject** slot;
    };
    // Each row carries the address of the SkinController field that receives its button. All five
    // buttons share one position and one action, doSkinAction, so a new kind of unlock needs a row
    // here and a field to fill.
    const Unlock unlocks[] = {{"FacebookButton", "Facebook", "#3b5998", &skin.facebookButton},
                              {"TwitterButton", "Twitter", "#1da1f2", &skin.twitterButton},
                              {"YoutubeButton", "YouTube", "#ff0000", &skin.youtubeButton},
                              {"InstagramButton", "Instagram", "#c13584", &skin.instagramButton},
                              {"AdWatchButton", "▶ 看视频解锁", "#ff9f1c", &skin.adWatchButton}};
    for (const Unlock& u : unlocks)
        *u.slot = &K::Button(locked.Object(), u.name, u.caption, {210, 85}, {340, 110}, Color::FromHex(u.color), 44,
                             [s] { s->doSkinAction(); })
                       .Object();
    // Progress skins can also be had for one video, straight from the card.
    if (IsProgressSkin(data)) {
        // The button gets an empty handler here; it is passed to the card's UnlockSkin component
        // together with the skin it belongs to.
        auto& reward = K::Button(locked.Object(), "RewardButton", "▶ 视频直接解锁", {210, 290}, {300, 72},
                                 Color::FromHex("#ff9f1c"), 34, {});
        auto& unlock = card.AddComponent<UnlockSkin>();
        unlock.RewardButton = &reward;
        unlock.skin = &skin;
    }
    // Marks the last kNewSkins cards: with 20 skins, indices 16 to 19. Adding on the left avoids
    // subtracting from an unsigned size, which would wrap round for a catalogue of fewer than
    // four; there each card is marked.
    if (index + kNewSkins >= catalog.skins.size()) {
        auto& marker = K::Circle(card, "NewIcon", {380, 600}, 76, Color::FromHex("#ff3b30"));
        K::Label(marker.Object(), "Text", "新", {38, 38}, {76, 76}, 40);
        marker.Object().AddComponent<NewIconScript>().uniqId = kNewMarkerPrefix + data.skinName;
    }
}

// Gives the default skin's card a colour chooser that works on the card's own preview skeleton, so
// skin.bodyAnimation has to be set before this is called.
void SkinScreenFlow::BuildColorPanel(SceneObject& card, SkinController& skin) {
    // Just under the card, clear of its preview.
    auto& panel = K::Panel(card, "ChooseColorPanel", {210, -44}, {380, 88}, Color{0, 0, 0, 0.45f}, 44);
    skin.chooseColorPanel = &panel.Object();
    auto& selector = panel.Object().AddComponent<ColorSelector>();
    selector.bodyColor = &K::Circle(panel.Object(), "Swatch", {190, 44}, 70, Color::White());
    selector.bodyColor->outlineColor = Color::White();
    selector.bodyColor->outlineWidth = 6;
    selector.defaultSkinAnim = skin.bodyAnimation;
    ColorSelector* c = &selector;
    K::Button(panel.Object(), "Prev", "<", {50, 44}, {84, 76}, Color::FromHex("#3a86ff"), 52, [c] { c->getPrevColor(); });
    K::Button(panel.Object(), "Next", ">", {330, 44}, {84, 76}, Color::FromHex("#3a86ff"), 52, [c] { c->getNextColor(); });
}

// Loads the three popups and connects their buttons. The share buttons look up MenusFlow at the
// moment of the press, so it need not exist yet while the screens are built, and a press without
// it does nothing.
void SkinScreenFlow::BuildPopups(SceneObject& canvasRoot, GameManager& /*gm*/) {
    adPanel = LayoutLoader::Load(canvasRoot, "watchSkinAdPanel",
                                 {{"Close", [this] { closeSkinAdPanel(); }}, {"Watch", [this] { WatchSkinAd(); }}});
    skillPopup = LayoutLoader::Load(canvasRoot, "skillTutorialPopup", {{"Close", [this] { CloseSkillPopup(); }}});
    unlockScreen = LayoutLoader::Load(canvasRoot, "skinUnlockedScreen",
                                      {{"Close", [this] { closeSkinUnlockedScreen(); }},
                                       {"Facebook", [] { if (MenusFlow* m = MenusFlow::Instance()) m->shareSkinOnFacebook(); }},
                                       {"Twitter", [] { if (MenusFlow* m = MenusFlow::Instance()) m->shareSkinOnTwitter(); }}});
    if (auto* image = unlockScreen.Get<engine::ui::Image>("screenshotImage")) image->preserveAspect = true;
}

// ---------------------------------------------------------------- life cycle

void SkinScreenFlow::OnCreate() {
    // Only the instance that holds the claim subscribes, so one refresh event does not restart the
    // preview from a refused instance as well.
    if (!Claim(this)) return;
    refresh_ = GetScene().Events().Subscribe<SkinButtonRefresh>([this](const SkinButtonRefresh&) { RefreshSkinButton(); });
}

void SkinScreenFlow::OnDestroy() { Release(this); }

void SkinScreenFlow::OnUpdate() {
    RefreshColorPanel();
    engine::ui::KeyNavigation* nav = GetScene().GetSystem<engine::ui::KeyNavigation>();
    // Keys are ignored during a drag, since a snap would pull the strip away from the finger, and
    // while the skin screen is hidden.
    if (nav && scroll_ && !scroll_->Dragging() && Shown(skinsScreen.root)) PageWithKeys(*nav);
    // Must stay last: PageWithKeys needs the focus as it was at the end of the previous frame,
    // before this frame's key press could create one.
    hadFocus_ = nav && nav->FocusedButton();
}

// The arrow keys and the d-pad page through the cards while no button wears the focus ring. The key
// navigation reads the keys first and takes such a press for a first focus, so the flow hands it back
// (it judges by the focus of the frame before). Once a card's button has the focus, the strip follows it.
void SkinScreenFlow::PageWithKeys(engine::ui::KeyNavigation& nav) {
    using engine::Input;
    using engine::Key;
    const bool right = Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::PadDPadRight);
    const bool left = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::PadDPadLeft);
    if ((left || right) && !hadFocus_) {
        nav.SetFocus(nullptr);
        // From card 2, right leads to 3 and left to 1; both together cancel out. SnapToCard clamps
        // the result, so paging stops at the first and last card.
        SnapToCard(CenteredCard() + (right ? 1 : 0) - (left ? 1 : 0));
        focusCard_ = -1;
        return;
    }
    const int card = nav.FocusedButton() ? CardOf(nav.FocusedButton()->Object()) : -1;
    // Snaps only when the focus has moved to another card. Without the comparison with focusCard_,
    // a strip swiped away from the focused card would be pulled back to it on the next frame.
    if (card >= 0 && card != focusCard_ && card != CenteredCard()) SnapToCard(card);
    focusCard_ = card;
}

// The index of the card an object sits on, or -1 when it is not on the strip.
int SkinScreenFlow::CardOf(const SceneObject& object) const {
    if (!strip) return -1;
    // Climbs from the object towards the root until the parent is the strip; the child reached
    // there is the card, however deep the button sits inside it.
    for (const SceneObject* o = &object; o && o->Parent(); o = o->Parent())
        if (o->Parent() == &strip->Object()) return static_cast<int>(o->SiblingIndex());
    return -1;
}

// The mend of the colour selector: it shows while the default skin's card is the equipped one (its
// card is only on screen while the skin screen is open).
void SkinScreenFlow::RefreshColorPanel() {
    GameManager* gm = Gm();
    if (!gm || !Shown(skinsScreen.root)) return;
    // Runs each frame, and also when the screen opens, so it calls SetActive only when the wanted
    // state differs from the current one.
    for (SkinController* skin : gm->skinsList)
        if (skin && skin->isDefaultSkin && skin->chooseColorPanel) {
            bool wanted = skin->IsEquipped() && !skin->isLocked;
            if (skin->chooseColorPanel->ActiveSelf() != wanted) skin->chooseColorPanel->SetActive(wanted);
        }
}

// ---------------------------------------------------------------- skin screen

float SkinScreenFlow::StripPosition() const {
    if (!strip) return 0;
    return strip->AnchoredPosition().x - (540 - kCardPitch * 0.5f);
}

// The inverse of StripPosition. The two formulas must change together, or a tween that reads with
// one and writes with the other would jump. The y coordinate is kept.
void SkinScreenFlow::SetStripPosition(float position) {
    if (!strip) return;
    strip->SetAnchoredPosition({position + 540 - kCardPitch * 0.5f, strip->AnchoredPosition().y});
}

int SkinScreenFlow::CenteredCard() const {
    int last = strip ? static_cast<int>(strip->Object().ChildCount()) - 1 : 0;
    // Rounds to the nearest card: -2.4 pitches gives card 2 and -2.6 gives card 3. A strip pulled
    // past either end clamps to the end card, and max keeps the range valid when there are no
    // cards.
    return std::clamp(static_cast<int>(std::lround(-StripPosition() / kCardPitch)), 0, std::max(last, 0));
}

void SkinScreenFlow::SnapToCard(int index) {
    if (!strip) return;
    int last = static_cast<int>(strip->Object().ChildCount()) - 1;
    // Callers may pass an index one step outside the strip, as paging and EndDrag do at the ends;
    // it is brought back here.
    index = std::clamp(index, 0, std::max(last, 0));
    float target = -kCardPitch * static_cast<float>(index);
    SceneObject* object = &strip->Object();
    engine::Tweens::Float([this] { return StripPosition(); }, [this](float x) { SetStripPosition(x); }, target, 0.25f)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(*object);
}

// A swipe of a quarter card or more moves on by at least one card.
void SkinScreenFlow::EndDrag(float dragged) {
    // Starting at card 0 and dragging by -0.3 pitches, the nearest card is still 0, but the move
    // exceeds a quarter, so the index becomes 1. At -0.2 the strip returns to 0. A drag of -1.6
    // already rounds to card 2 and gets no extra step.
    int index = CenteredCard();
    int from = static_cast<int>(std::lround(-dragStart_ / kCardPitch));
    if (index == from && std::fabs(dragged) > kCardPitch * 0.25f) index += dragged < 0 ? 1 : -1;
    SnapToCard(index);
}

// Opens the skin screen in place of the dead scene and always starts at the first card. A one-time
// slide along the strip and the removal of the menu's "new" icon each depend on a stored flag, so
// later visits skip them.
void SkinScreenFlow::getSkinsScene() {
    GameManager* gm = Gm();
    FlowAds::RequestNativeInterstitialAd();
    FlowAds::OnUpdateBannerPaused(true);
    // The drag threshold is shared by the whole event system, so closeSkinsScene has to set it
    // back for the other screens.
    if (auto* events = GetScene().GetSystem<engine::ui::EventSystem>()) events->pixelDragThreshold = kDragThresholdSkins;
    // The key contains the new-icon id, so changing that id makes the slide play once more. With
    // "build9" it is "SlideToPositionbuild9Update".
    std::string slideKey = "SlideToPosition" + (gm ? gm->tuning.skinsNewIconPrefId : std::string("build9")) + "Update";
    bool slide = Stored::Int(slideKey, 0) == 0;
    if (gm) Show(gm->deadScene, false);
    SetStripPosition(0);
    Show(skinsScreen.root, true);
    if (slide) {
        // The flag is stored before the slide starts, so leaving the screen halfway does not bring
        // it back next time.
        Stored::SetInt(slideKey, 1);
        float width = 1080;
        if (auto* canvas = strip ? strip->RootCanvas() : nullptr) width = canvas->Width();
        // The slide's distance depends on the canvas width, not on the card pitch, so it can end
        // between two cards; the snap on completion centres the nearest one.
        engine::Tweens::Float([this] { return StripPosition(); }, [this](float x) { SetStripPosition(x); },
                              kSlideWidths * width, kSlideSeconds)
            .SetDelay(kSlideDelay)
            .SetEase(engine::Ease::InOutCubic)
            .OnComplete([this] { SnapToCard(CenteredCard()); })
            .SetTarget(strip->Object());
    }
    FlowServices::SendEvent("UI_Button_MainMenu_Skins");
    FlowServices::LogUI_ButtonEvent("MainMenu", "Skins", "");
    if (gm && Stored::Int(gm->tuning.skinsNewIconPrefId, 0) == 0) {
        SetActive(gm->skinsButtonNewIcon, false);
        Stored::SetInt(gm->tuning.skinsNewIconPrefId, 1);
    }
    RefreshColorPanel();
}

void SkinScreenFlow::closeSkinsScene() {
    if (auto* events = GetScene().GetSystem<engine::ui::EventSystem>())
        events->pixelDragThreshold = kDragThresholdElsewhere;
    Show(skinsScreen.root, false);
    if (GameManager* gm = Gm()) Show(gm->deadScene, true);
    // The equipped skin or its colour may have changed on this screen, and the preview on the
    // menu's button shows both.
    RefreshSkinButton();
    FlowAds::RequestNativeInterstitialAd();
}

// ---------------------------------------------------------------- unlock announcement

void SkinScreenFlow::StartUnlockScreen(SkinController* skin) { StartCoroutine(getSkinUnlockScreen(skin)); }

void SkinScreenFlow::StartUnlockWithLatency(SkinController* skin) { StartCoroutine(getSkinUnlockedWithLatency(skin)); }

// Waits first and then runs the same announcement to its end, so both ways of starting it give the
// same result.
engine::Task SkinScreenFlow::getSkinUnlockedWithLatency(SkinController* skin) {
    co_await engine::WaitSeconds{kSocialUnlockDelay};
    co_await getSkinUnlockScreen(skin);
}

// Reads the colours from the live card and writes them to parts named prefix plus part:
// "unlockedSkin" leads to "unlockedSkinBackground" and "unlockedSkinNameText". A layout must
// follow this naming to be filled. Without a name label on the card, the skin's internal name is
// shown.
void SkinScreenFlow::CopyCardLook(SkinController& skin, const ScreenLayout& into, const std::string& prefix) {
    Hud::SetColor(into.Find(prefix + "Background"), ColorOf(skin.background));
    Hud::SetColor(into.Find(prefix + "CircleBackgroundFront"), ColorOf(skin.circleBackgroundFront));
    Hud::SetColor(into.Find(prefix + "CircleBackgroundBack"), ColorOf(skin.circleBackgroundBack));
    SceneObject* name = into.Find(prefix + "NameText");
    Hud::SetText(name, skin.nameText ? skin.nameText->text : skin.skinName);
    Hud::SetColor(name, ColorOf(skin.nameText));
}

// Dresses the announcement like the card, unlocks the skin, reports it and last takes the
// screenshot. The skin pointer is used after several waits, so the card must outlive the
// coroutine.
engine::Task SkinScreenFlow::getSkinUnlockScreen(SkinController* skin) {
    if (!skin) co_return;
    Show(unlockScreen.root, true);
    CopyCardLook(*skin, unlockScreen, "unlockedSkin");
    Hud::SetColor(unlockScreen.Find("unlockedSkinSkillBackgroundFront"), ColorOf(skin->circleBackgroundFront));
    Hud::SetColor(unlockScreen.Find("unlockedSkinSkillBackgroundBack"), ColorOf(skin->circleBackgroundBack));
    Hud::SetSprite(unlockScreen.Find("unlockedSkinSkillIcon"), skin->skillIcon);
    Hud::SetText(unlockScreen.Find("unlockedSkinSkillText"), SkillLabels::Shared().Title(skin->skillType));
    auto* background = unlockScreen.Get<engine::SkeletonGraphic>("unlockedSkinBackgroundAnimation");
    if (background) {
        // Colour and skin can only be set on an existing skeleton. The screen is shown before
        // these waits, and the unlock below does not happen until they have ended.
        co_await engine::WaitUntil{[background] { return background->HasSkeleton(); }};
        background->Skeleton().SetColor(skin->backgroundColor);
    }
    auto* animation = unlockScreen.Get<engine::SkeletonGraphic>("unlockedSkinAnimation");
    if (animation) {
        co_await engine::WaitUntil{[animation] { return animation->HasSkeleton(); }};
        animation->SetSkin(skin->skinName);
        animation->SetSlotsToSetupPose();
    }
    lastUnlockedSkin = skin;
    skin->unlockSkin();
    // Comes after unlockSkin, so the preview starts from the state that the unlock leaves behind.
    RefreshSkinButton();
    FlowServices::SendEvent("GD_Player_Progress_Skins_Unlocked_" + skin->header);
    FlowServices::LogGD_PlayerEvent("Progress", "Skins_Unlocked", skin->header, 0);
    FlowServices::SendEvent("UI_Popup_UnlockedSkin_" + skin->header);
    MenuServices::LogUI_PopupEvent("UnlockedSkin", skin->header);
    if (SaveManager* save = SaveManager::Instance()) save->AddUnlockedSkinCount();
    // The screenshot with the new skin goes into the announcement (the share buttons send it).
    std::shared_ptr<const engine::Image> shot;
    // Taken last, when the new look is in place. The capture fills shot through a reference, which
    // stays valid because the variable lives in this coroutine across the wait. If no picture
    // comes back, the image and the shared screenshot are both cleared.
    co_await MenuServices::CaptureWithLogo(shot);
    if (auto* image = unlockScreen.Get<engine::ui::Image>("screenshotImage"))
        image->sprite = shot ? engine::ui::Sprite::FromImage("unlock", shot) : nullptr;
    if (MenusFlow* menus = MenusFlow::Instance()) menus->screenshot = shot;
}

void SkinScreenFlow::closeSkinUnlockedScreen() {
    FlowAds::RequestWaterFallPatchAd(FlowAds::kPatchMatchOver, [] { engine::Log::Debug("贴片关闭"); });
    GameManager* gm = Gm();
    // While more unlocked skins are queued, the screen stays open and the next one takes over.
    // Only the last close resets the look and hides the screen.
    if (gm && !gm->unlockedSkinList.empty()) {
        gm->ShowNextUnlockedSkin();
        return;
    }
    // Returns the parts to neutral white, an empty name and the default skin, so the next
    // announcement does not open with the previous skin's look.
    Hud::SetColor(unlockScreen.Find("unlockedSkinBackground"), Color::White());
    for (const char* part : {"unlockedSkinCircleBackgroundFront", "unlockedSkinCircleBackgroundBack",
                             "unlockedSkinSkillBackgroundFront", "unlockedSkinSkillBackgroundBack"})
        Hud::SetColor(unlockScreen.Find(part), Color::White());
    Hud::SetText(unlockScreen.Find("unlockedSkinNameText"), "");
    if (auto* background = unlockScreen.Get<engine::SkeletonGraphic>("unlockedSkinBackgroundAnimation");
        background && background->HasSkeleton())
        background->Skeleton().SetColor(Color::White());
    if (auto* animation = unlockScreen.Get<engine::SkeletonGraphic>("unlockedSkinAnimation");
        animation && animation->HasSkeleton()) {
        animation->SetSkin("defaultSkin");
        animation->SetSlotsToSetupPose();
    }
    Show(unlockScreen.root, false);
    if (auto* image = unlockScreen.Get<engine::ui::Image>("screenshotImage")) image->sprite = nullptr;
}

// Uses the preview_ handle to restart the coroutine, so repeated refreshes do not leave several
// runs waiting to dress the same skeleton.
void SkinScreenFlow::RefreshSkinButton() { RestartCoroutine(preview_, SetSkinButtonAnimation()); }

engine::Task SkinScreenFlow::SetSkinButtonAnimation() {
    GameManager* gm = Gm();
    auto* preview = gm && gm->deadScene ? gm->deadScene->FindChild("skinsButtonBreath/skinsButton/skinButtonAnimation") : nullptr;
    auto* anim = preview ? preview->GetComponent<engine::SkeletonGraphic>() : nullptr;
    if (!anim) co_return;
    co_await engine::WaitUntil{[anim] { return anim->HasSkeleton(); }};
    // The save is read after the wait, so a skin equipped in the meantime is the one shown.
    // Without a save or an equipped name, the default skin is used.
    SaveManager* save = SaveManager::Instance();
    std::string name = save && save->state.equippedSkinName ? *save->state.equippedSkinName : "defaultSkin";
    anim->SetSkin(name);
    anim->SetSlotsToSetupPose();
    // Only the default skin takes a player-chosen colour. It is applied after SetSlotsToSetupPose,
    // which returns the slots to their setup state and would undo a tint set earlier.
    if (name == "defaultSkin" && gm && save && !gm->tuning.colorList.empty()) {
        size_t id = static_cast<size_t>(std::max(save->state.defaultSkinColorId, 0));
        // The stored id is limited at both ends: with five colours, -1 gives the first and 9 gives
        // the last.
        Color color = gm->tuning.colorList[std::min(id, gm->tuning.colorList.size() - 1)];
        for (const char* slotName : kDefaultSkinTintedSlots)
            if (engine::Slot* slot = anim->FindSlot(slotName)) slot->SetColor(color);
    }
}

// ---------------------------------------------------------------- skin-ad panel

void SkinScreenFlow::GetSkinAdPanel(const std::string& skinName, int watchCount, SkinController* selectedSkin) {
    // This number only labels the analytics events; the counter on the panel uses watchCount.
    int a = selectedSkin ? selectedSkin->adWatchCount : watchCount;
    FlowServices::SendEvent("UI_Button_SkinScreen_WatchAd" + std::to_string(a));
    FlowServices::LogUI_ButtonEvent("SkinScreen", "WatchAd" + std::to_string(a), "");
    if (selectedSkin) CopyCardLook(*selectedSkin, adPanel, "skinAdCharacter");
    if (selectedSkin) {
        // CopyCardLook with the prefix "skinAdCharacter" reaches only parts that carry that
        // prefix. These two circles are named without "Character", so they are coloured
        // separately.
        Hud::SetColor(adPanel.Find("skinAdCircleBackgroundFront"), ColorOf(selectedSkin->circleBackgroundFront));
        Hud::SetColor(adPanel.Find("skinAdCircleBackgroundBack"), ColorOf(selectedSkin->circleBackgroundBack));
    }
    auto* anim = adPanel.Get<engine::SkeletonGraphic>("skinAdPanelCharacterAnimation");
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine while the lambda object itself is gone after this statement. A captured
    // name would dangle once the wait begins.
    RestartCoroutine(adPreview_, [](engine::SkeletonGraphic* a, std::string name) -> engine::Task {
        if (!a) co_return;
        co_await engine::WaitUntil{[a] { return a->HasSkeleton(); }};
        a->SetSkin(name);
        a->SetSlotsToSetupPose();
    }(anim, skinName));
    int watched = Stored::Int(SkinAdCooldown::CountKey(skinName), 0);
    Hud::SetText(adPanel.Find("skinAdWatchCountText"),
                 "(" + std::to_string(watched) + "/" + std::to_string(watchCount) + ")");
    bool cooling = false;
    if (auto stored = SkinAdCooldown::Decode(Stored::String(SkinAdCooldown::TimeKey(skinName)))) {
        auto now = clock();
        if (*stored > now) {
            // The clock went back: the wait starts again from now rather than running for days.
            *stored = now;
            Stored::SetString(SkinAdCooldown::TimeKey(skinName), SkinAdCooldown::Encode(now));
        }
        tempAdDateTime = *stored;
        // Remaining yields a value only while the wait is still running. A finished wait, or a
        // stored time that does not decode, leaves cooling false and shows the ready panel.
        if (auto left = SkinAdCooldown::Remaining(*stored, now)) {
            cooling = true;
            Hud::SetText(adPanel.Find("skinAdCooldownText"), SkinAdCooldown::Format(*left));
        }
    }
    SetActive(adPanel.Find("skinAdCooldownText"), cooling);
    SetActive(adPanel.Find("skinAdWaitingPanel"), cooling);
    SetActive(adPanel.Find("skinAdReadyPanel"), !cooling);
    // With a count of 3, a running wait sends "UI_Popup_UnlockedSkinWithAdScreen_WatchAd3_Timer".
    std::string suffix = "WatchAd" + std::to_string(a);
    if (cooling) {
        Hud::SetText(adPanel.Find("skinAdWaitDescriptionText"), "New video is coming in:");
        FlowServices::SendEvent("UI_Popup_UnlockedSkinWithAdScreen_" + suffix + "_Timer");
        MenuServices::LogUI_PopupEvent("UnlockedSkinWithAdScreen" + suffix, "Timer");
    } else {
        Hud::SetText(adPanel.Find("skinAdWaitDescriptionText"), "There is no video :(\nCheck back soon!");
        FlowServices::SendEvent("UI_Popup_UnlockedSkinWithAdScreen_" + suffix + "_NoAds");
        MenuServices::LogUI_PopupEvent("UnlockedSkinWithAdScreen" + suffix, "NoAds");
    }
    // The strip and its exit button are switched off while the panel is open; closeSkinAdPanel
    // switches them on again, so the panel should be closed through it.
    SetActive(skinsScreen.Find("skinsExitButton"), false);
    SetActive(skinsScreen.Find("Viewport"), false);
    Show(adPanel.root, true);
    tempAdSkin = selectedSkin;
}

// Updates the countdown once per call. When the wait is over it opens the panel afresh, which
// hides the countdown text, so later calls stop at the visibility check and do not rebuild the
// panel again.
void SkinScreenFlow::RefreshSkinAdCooldown() {
    if (!Shown(adPanel.root)) return;  // the panel is shown only in the menus
    SceneObject* text = adPanel.Find("skinAdCooldownText");
    if (!text || !text->ActiveInHierarchy()) return;
    auto left = SkinAdCooldown::Remaining(tempAdDateTime, clock());
    if (!left) {
        if (tempAdSkin) GetSkinAdPanel(tempAdSkin->skinName, tempAdSkin->adWatchCount, tempAdSkin);
        return;
    }
    Hud::SetText(text, SkinAdCooldown::Format(*left));
}

void SkinScreenFlow::closeSkinAdPanel() {
    Show(adPanel.root, false);
    SetActive(skinsScreen.Find("Viewport"), true);
    SetActive(skinsScreen.Find("skinsExitButton"), true);
    // Clearing the card also tells a video callback that is still pending that its panel has
    // closed.
    tempAdSkin = nullptr;
}

// Counts one finished video. With an adWatchCount of 3, the first two store the current time and
// reopen the panel with its wait, and the third starts the unlock. The card is kept in a local
// because closing the panel clears tempAdSkin.
void SkinScreenFlow::onSkinAdWatched() {
    SkinController* skin = tempAdSkin;
    if (!skin) return;
    std::string key = SkinAdCooldown::CountKey(skin->skinName);
    int count = Stored::Int(key, 0) + 1;
    Stored::SetInt(key, count);
    if (count < skin->adWatchCount) {
        Stored::SetString(SkinAdCooldown::TimeKey(skin->skinName), SkinAdCooldown::Encode(clock()));
        GetSkinAdPanel(skin->skinName, skin->adWatchCount, skin);
        return;
    }
    StartUnlockScreen(skin);
    closeSkinAdPanel();
}

void SkinScreenFlow::ShowOutOfFlowIncentivizedAd() {
    if (tempAdSkin) {
        // Reports the video just finished as stored count plus one, so it must run before
        // onSkinAdWatched raises that count: with 1 stored it reports 2, while afterwards it would
        // report 3.
        int n = Stored::Int(SkinAdCooldown::CountKey(tempAdSkin->skinName), 0) + 1;
        std::string a = std::to_string(tempAdSkin->adWatchCount);
        FlowServices::SendEvent("UI_Button_UnlockedSkinWithAdScreen_WatchAd" + a + "_Yes_" + std::to_string(n));
        MenuServices::LogUI_ButtonEvent("UnlockedSkinWithAdScreen", "WatchAd" + a, "Yes", n);
    }
    if (SaveManager* save = SaveManager::Instance()) {
        save->AddRewardedCount();
        MenuServices::SetRewardedUserProperty(save->state.rewardedCount);
    }
}

void SkinScreenFlow::WatchSkinAd() {
    if (!tempAdSkin) return;
    SkinController* skin = tempAdSkin;
    // The card is remembered when the video is requested and compared when it ends, so the reward
    // cannot go to a card opened in the meantime.
    FlowAds::RequestRewardVideoAd([this, skin] {
        if (tempAdSkin != skin) return;  // the panel moved on while the video played
        ShowOutOfFlowIncentivizedAd();
        onSkinAdWatched();
    });
}

// ---------------------------------------------------------------- skill popup

void SkinScreenFlow::OpenSkillPopup(SkinController* skin) {
    if (!skin) return;
    Show(skillPopup.root, true);
    // Keeps the trigger of the skill on display until CloseSkillPopup puts "Return" in its place.
    lastSkillTrigger = SkillLabels::Shared().Trigger(skin->skillType);
    Hud::SetText(skillPopup.Find("skillTutorialTitleText"), SkillLabels::Shared().Title(skin->skillType));
    Hud::SetSprite(skillPopup.Find("SkillIcon"), skin->skillIcon);
    Hud::SetColor(skillPopup.Find("SkillGlow"), SkillIcons::ColorOf(skin->skillType).WithAlpha(0.45f));
    if (SceneObject* icon = skillPopup.Find("SkillIcon")) {
        // The scale is set back on each opening, so the icon grows from 0.6 to full size every
        // time, with a slight overshoot from OutBack.
        icon->SetLocalScale(0.6f);
        engine::Tweens::Scale(*icon, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
    }
    FlowServices::SendEvent("UI_Button_SkinScreen_Ultimate_" + skin->header);
    FlowServices::LogUI_ButtonEvent("SkinScreen", "Ultimate", skin->header);
}

void SkinScreenFlow::CloseSkillPopup() {
    lastSkillTrigger = "Return";
    Show(skillPopup.root, false);
}

}  // namespace game
