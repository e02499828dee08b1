/*
 * Builds a canvas of hidden ad views once, then brings them in line with the Android side's state
 * on each late update. Refresh compares that state with the last one shown and touches the objects
 * only when they differ; advert contents and patch cards are made on first need and then kept.
 * Taps go the other way: the buttons call the side, and the next Refresh shows whatever that
 * changed. Whichever of the two goes first clears the other's pointer, through OnDestroy or
 * Detach, so neither calls a dead object.
 */
#include "platform/desktop/DesktopAdLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "platform/desktop/DesktopUi.h"

namespace platform {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using UI = DesktopUi;

namespace {

// The placeholder adverts: a made-up app each, drawn from shapes.
struct Advert {
    // The colours are hex text, parsed by Color::FromHex where they are drawn.
    const char* title;
    const char* subtitle;
    const char* colour;
    const char* accent;
};
// The number of entries matches kAdvertCount in the Android side, which hands out indexes 0 to 3.
constexpr Advert kAdverts[] = {
    {"喵喵星球大冒险", "免费下载 · 百万玩家在玩", "#FF8A3D", "#FFD166"},
    {"消消乐 鱼干派对", "每天登录领取 100 金币", "#3DA5FF", "#9BE7FF"},
    {"萌宠农场", "种菜养猫 轻松治愈", "#4CC38A", "#C8F7C5"},
    {"极速跑酷喵", "一指操作 根本停不下来", "#B36BFF", "#F3C4FF"},
};

// The index wraps, so 5 picks entry 1. A negative one turns into a large size_t first and still
// lands in range.
const Advert& AdvertAt(int index) { return kAdverts[static_cast<size_t>(index) % std::size(kAdverts)]; }

// Centre of a patch card, with y counted up from the bottom of the screen. Placements not listed
// share the default spot.
Vec2 PatchPlace(int param) {
    switch (param) {
        case 10002: return {540, 700};
        case 10004: return {540, 430};
        default: return {540, 560};
    }
}

void Tag(SceneObject& parent, Vec2 center) {
    UI::Panel(parent, "AdTag", center, {70, 38}, Color{0, 0, 0, 0.45f}, 10);
    UI::Label(parent, "AdTagText", "广告", center, {70, 38}, 22, Color{1, 1, 1, 0.9f});
}

// The advert's "app icon": a round cat face in the advert's colours.
void Icon(SceneObject& parent, const std::string& name, Vec2 center, float size, const Advert& ad) {
    SceneObject& icon = UI::Node(parent, name, center, {size, size});
    UI::Panel(icon, "Back", {size / 2, size / 2}, {size, size}, Color::FromHex(ad.colour), size * 0.25f);
    // All parts scale with size: at 360 the head is 223.2 across.
    const float head = size * 0.62f;
    Vec2 c{size / 2, size * 0.46f};
    // Pointed ears: rounded squares turned half a right angle, half hidden behind the head.
    for (float side : {-1.0f, 1.0f}) {
        auto& ear = UI::Panel(icon, side < 0 ? "EarL" : "EarR", {c.x + side * head * 0.3f, c.y + head * 0.3f},
                              {head * 0.42f, head * 0.42f}, Color::FromHex(ad.accent), head * 0.06f);
        ear.Object().SetLocalRotation(45);
    }
    // Added after the ears, because later children are drawn over earlier ones.
    UI::Circle(icon, "Head", c, head, Color::FromHex(ad.accent));
    UI::Circle(icon, "EyeL", {c.x - head * 0.18f, c.y + head * 0.05f}, head * 0.12f, Color::FromHex("#2B2D42"));
    UI::Circle(icon, "EyeR", {c.x + head * 0.18f, c.y + head * 0.05f}, head * 0.12f, Color::FromHex("#2B2D42"));
    UI::Circle(icon, "Nose", {c.x, c.y - head * 0.12f}, head * 0.09f, Color::FromHex("#FF6B8B"));
}

}  // namespace

// The order matters: Refresh deactivates the object when side_ is unset, and it dereferences the
// views that Build makes. Refreshing here puts the current state on screen without waiting for a
// late update.
DesktopAdLayer& DesktopAdLayer::Create(engine::Scene& scene, DesktopAndroidSide& side) {
    auto& canvas = engine::ui::Canvas::Create(scene, "DesktopAdLayer", kSortingOrder);
    auto& layer = canvas.Object().AddComponent<DesktopAdLayer>();
    layer.side_ = &side;
    layer.Build();
    layer.Refresh();
    return layer;
}

// Makes the side drop its pointer, so its next ad builds a new layer. After Detach there is nobody
// left to tell.
void DesktopAdLayer::OnDestroy() {
    if (side_) side_->LayerGone(this);
}

void DesktopAdLayer::OnLateUpdate() { Refresh(); }

// Of these views the later ones lie over the earlier ones, so the toast stays readable above a
// full-screen video.
void DesktopAdLayer::Build() {
    BuildBanner();
    BuildFloatIcon();
    BuildInterstitial();
    BuildVideo();
    BuildToast();
}

// Only an empty holder; ShowAdvert fills it when a banner is first shown.
void DesktopAdLayer::BuildBanner() {
    banner_ = &UI::Node(Object(), "Banner", {540, 90}, {1080, 180});
    banner_->SetActive(false);
}

// Makes one advert the visible one inside root. Contents are cached as children named by index, so
// going back to advert 2 just reactivates "Advert2". The kind matters only when a content is first
// built, so a root must keep to one kind.
void DesktopAdLayer::ShowAdvert(SceneObject& root, Kind kind, int advert) {
    const std::string name = "Advert" + std::to_string(advert);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        SceneObject& child = root.Child(i);
        // The prefix test leaves children that are not adverts as they are.
        if (child.Name().rfind("Advert", 0) == 0) child.SetActive(child.Name() == name);
    }
    if (root.FindChild(name)) return;
    const Advert& ad = AdvertAt(advert);
    auto* rect = root.GetComponent<engine::ui::RectTransform>();
    // Without a RectTransform the banner strip's size is assumed.
    const Vec2 size = rect ? rect->Size() : Vec2{1080, 180};
    SceneObject& content = UI::Node(root, name, size * 0.5f, size);
    if (kind == Kind::Banner) {
        UI::Panel(content, "Strip", {540, 90}, {1080, 180}, Color::FromHex("#FFF8EC"), 0);
        UI::Panel(content, "Edge", {540, 178}, {1080, 6}, Color::FromHex(ad.colour), 0);
        Icon(content, "Icon", {110, 90}, 130, ad);
        UI::Label(content, "Title", ad.title, {480, 118}, {560, 60}, 44, Color::FromHex("#2B2D42"));
        UI::Label(content, "Subtitle", ad.subtitle, {480, 60}, {560, 44}, 28, Color::FromHex("#6C6F7D"));
        // side_ is tested at the tap, not when the button is built, because Detach can clear it in
        // between.
        UI::Button(content, "Install", "下载", {920, 90}, {220, 100}, Color::FromHex("#2FBF71"), 40,
                   [this] { if (side_) side_->ClickBanner(); });
        Tag(content, {1030, 152});
    } else if (kind == Kind::Interstitial) {
        UI::Panel(content, "Art", {450, 860}, {820, 700}, Color::FromHex(ad.colour), 36);
        UI::Circle(content, "Sun", {720, 1080}, 220, Color{1, 1, 1, 0.25f});
        UI::Circle(content, "Hill1", {230, 700}, 300, Color{1, 1, 1, 0.18f});
        Icon(content, "Icon", {450, 860}, 360, ad);
        UI::Label(content, "Title", ad.title, {450, 400}, {820, 80}, 60, Color::FromHex("#2B2D42"));
        UI::Label(content, "Subtitle", ad.subtitle, {450, 315}, {820, 56}, 36, Color::FromHex("#6C6F7D"));
        UI::Button(content, "Install", "立即试玩", {450, 160}, {540, 130}, Color::FromHex("#2FBF71"), 52,
                   [this] { if (side_) side_->ClickBanner(); });
    } else {
        // This layout follows the holder's size: for 780 by 230 the title is centred at {450, 147}
        // and is 520 wide.
        UI::Panel(content, "Card", size * 0.5f, size, Color::FromHex("#FFFDF7"), 28);
        UI::Panel(content, "Edge", {size.x / 2, 8}, {size.x - 40, 8}, Color::FromHex(ad.colour), 4);
        Icon(content, "Icon", {110, size.y / 2}, 150, ad);
        UI::Label(content, "Title", ad.title, {size.x / 2 + 60, size.y / 2 + 32}, {size.x - 260, 56}, 40,
                  Color::FromHex("#2B2D42"));
        UI::Label(content, "Subtitle", ad.subtitle, {size.x / 2 + 60, size.y / 2 - 30}, {size.x - 260, 44}, 28,
                  Color::FromHex("#6C6F7D"));
        Tag(content, {60, size.y - 26});
    }
}

void DesktopAdLayer::BuildInterstitial() {
    interstitial_ = &UI::Fill(Object(), "Interstitial");
    UI::Shade(*interstitial_, "Shade", Color{0.05f, 0.05f, 0.1f, 0.72f});
    SceneObject& card = UI::Panel(*interstitial_, "Card", {540, 960}, {900, 1300}, Color::FromHex("#FFFDF7"), 44).Object();
    card.GetComponent<engine::ui::Image>()->shadowColor = Color{0, 0, 0, 0.35f};
    // From here on interstitial_ is the holder inside the card, no longer the full-screen root. It
    // is made before the tag and the close button, so both stay above the adverts put into it
    // later.
    interstitial_ = &UI::Fill(card, "Content");
    Tag(card, {60, 1270});
    UI::Button(card, "Close", "X", {860, 1260}, {96, 96}, Color::FromHex("#3A3D4D"), 44,
               [this] { if (side_) side_->CloseInterstitial(); }, true);
    // The card's parent is the full-screen root, so this hides the shade as well.
    card.Parent()->SetActive(false);
}

void DesktopAdLayer::BuildVideo() {
    video_ = &UI::Fill(Object(), "RewardVideo");
    UI::Shade(*video_, "Shade", Color::FromHex("#14121F"));
    // Children are placed from their parent's lower left corner: {490, 600} is close to the middle
    // of this 980 by 1160 panel.
    SceneObject& art = UI::Panel(*video_, "Art", {540, 1060}, {980, 1160}, Color::FromHex("#FF8A3D"), 40).Object();
    UI::Circle(art, "Sun", {800, 985}, 250, Color{1, 1, 1, 0.22f});
    UI::Circle(art, "Hill1", {220, 260}, 300, Color{1, 1, 1, 0.16f});
    UI::Circle(art, "Hill2", {800, 200}, 240, Color{1, 1, 1, 0.12f});
    // The video has one fixed picture, advert 0, so it is built here once and does not go through
    // ShowAdvert.
    Icon(art, "Icon", {490, 600}, 440, AdvertAt(0));
    UI::Label(art, "Title", "喵喵星球大冒险", {490, 240}, {900, 90}, 72, Color::White(), true);
    videoPlaying_ = &UI::Label(*video_, "Playing", "▶ 视频广告播放中", {540, 420}, {900, 60}, 40, Color{1, 1, 1, 0.85f});
    UI::Panel(*video_, "ProgressBack", {540, 350}, {900, 26}, Color{1, 1, 1, 0.18f}, 13);
    // Starts at the full width of the track, x 90 to 990; Refresh sets its real width and
    // position.
    videoProgress_ = &UI::Panel(*video_, "Progress", {540, 350}, {900, 26}, Color::FromHex("#FFD166"), 13);
    videoHint_ = &UI::Label(*video_, "Hint", "看完视频即可获得奖励", {540, 250}, {900, 56}, 38, Color{1, 1, 1, 0.8f});
    SceneObject& badge = UI::Panel(*video_, "CountdownBadge", {880, 1800}, {300, 96}, Color{0, 0, 0, 0.55f}, 48).Object();
    videoCountdown_ = &UI::Label(badge, "Countdown", "5 秒", {150, 48}, {300, 96}, 44, Color::White());
    UI::Button(*video_, "Close", "X", {110, 1800}, {100, 100}, Color::FromHex("#3A3D4D"), 46,
               [this] { if (side_) side_->CloseVideo(); }, true);
    video_->SetActive(false);
}

void DesktopAdLayer::BuildFloatIcon() {
    floatIcon_ = &UI::Node(Object(), "FloatIcon", {985, 1240}, {150, 150});
    UI::Button(*floatIcon_, "Button", "", {75, 75}, {150, 150}, Color::FromHex("#FF5D73"), 30,
               [this] { if (side_) side_->ClickFloatIcon(); }, true);
    auto& ring = UI::Circle(*floatIcon_, "Ring", {75, 75}, 150, Color::FromHex("#FFD166"));
    // Turns the disc into an outline, so the button beneath it stays visible.
    ring.shape = engine::ui::Image::Shape::Ring;
    ring.ringThickness = 10;
    UI::Label(*floatIcon_, "Gift", "福利", {75, 88}, {150, 60}, 42, Color::White(), true);
    UI::Label(*floatIcon_, "Ad", "广告", {75, 40}, {150, 34}, 24, Color{1, 1, 1, 0.85f});
    floatIcon_->SetActive(false);
}

void DesktopAdLayer::BuildToast() {
    toast_ = &UI::Node(Object(), "AndroidToast", {540, 330}, {820, 104});
    // Panel and text are kept separately because Refresh fades each from its own full opacity.
    toastPanel_ = &UI::Panel(*toast_, "Back", {410, 52}, {820, 104}, Color{0.16f, 0.16f, 0.18f, 0.9f}, 52);
    toastText_ = &UI::Label(*toast_, "Text", "", {410, 52}, {780, 104}, 38, Color::White());
    toast_->SetActive(false);
}

// Finds the placement's card or builds it hidden. Cards stay in patches_ for later showings, so
// each placement is built once per layer.
SceneObject& DesktopAdLayer::PatchCard(int param) {
    if (auto found = patches_.find(param); found != patches_.end()) return *found->second;
    SceneObject& card = UI::Node(Object(), "Patch" + std::to_string(param), PatchPlace(param), {780, 230});
    UI::Node(card, "Content", {390, 115}, {780, 230});
    // param is captured by value, so each card's button closes its own placement.
    UI::Button(card, "Close", "X", {755, 205}, {64, 64}, Color::FromHex("#3A3D4D"), 30,
               [this, param] { if (side_) side_->ClosePatch(param); }, true);
    card.SetActive(false);
    patches_[param] = &card;
    return card;
}

void DesktopAdLayer::Refresh() {
    // After Detach the whole canvas is switched off and the remembered state dropped.
    if (!side_) {
        Object().SetActive(false);
        shown_.reset();
        return;
    }
    const DesktopAdState& state = side_->State();
    // The comparison covers the countdowns too, so a running video or toast passes here whenever
    // its time has moved. shown_ starts empty, which makes the first call apply everything.
    if (shown_ == state) return;
    shown_ = state;

    banner_->SetActive(state.bannerParam.has_value());
    if (state.bannerParam) ShowAdvert(*banner_, Kind::Banner, state.bannerAdvert);

    // First hide the cards whose placement has gone, then let the loop below build or show the
    // current ones.
    for (auto& [param, card] : patches_) card->SetActive(state.patches.count(param) > 0);
    for (const auto& [param, advert] : state.patches) {
        SceneObject& card = PatchCard(param);
        card.SetActive(true);
        ShowAdvert(*card.FindChild("Content"), Kind::Patch, advert);
    }

    floatIcon_->SetActive(state.floatIconParam.has_value());

    // Two steps up: from the content holder to the card, then to the full-screen root.
    interstitial_->Parent()->Parent()->SetActive(state.interstitialParam.has_value());
    if (state.interstitialParam) {
        ShowAdvert(*interstitial_, Kind::Interstitial, state.interstitialAdvert);
    }

    video_->SetActive(state.video.has_value());
    if (state.video) {
        const float left = state.video->remaining;
        // Rounding up shows 4.2 seconds as 5, so the text does not reach 0 while time is left.
        videoCountdown_->text = state.video->watched ? "奖励已获得" : std::to_string(static_cast<int>(std::ceil(left))) + " 秒";
        videoHint_->text = state.video->watched ? "点击左上角关闭" : "看完视频即可获得奖励";
        videoPlaying_->text = state.video->watched ? "视频播放完毕" : "▶ 视频广告播放中";
        // With 2 of 5 seconds left, done is 0.6: the bar is 540 wide and centred at 90 + 270 =
        // 360, which keeps its left edge at 90. The minimum width of 26 equals the height, so the
        // rounded ends keep their shape.
        const float done = 1 - left / DesktopAdState::kVideoSeconds;
        auto* bar = videoProgress_->GetRectTransform();
        bar->SetSizeDelta({std::max(26.0f, 900 * done), 26});
        bar->SetAnchoredPosition({90 + std::max(26.0f, 900 * done) / 2, 350});
    }

    toast_->SetActive(state.toast.has_value());
    if (state.toast) {
        toastText_->text = state.toast->text;
        // Fades over the last 0.3 seconds: with 0.15 left the text is at 0.5 and the panel, whose
        // full opacity is 0.9, at 0.45.
        const float alpha = std::min(1.0f, state.toast->remaining / 0.3f);
        toastPanel_->color.a = 0.9f * alpha;
        toastText_->color.a = alpha;
    }
}

}  // namespace platform
