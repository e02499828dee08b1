/*
 * Runs the prize wheel between a lost match and the match-over screen. A LotteryRequested event
 * opens the offer panel; a free or video turn swaps it for the wheel, whose result callback opens
 * the prize panel, where one more video can add a second prize. Leaving by either way publishes
 * MatchOverRequested, which hands control to the next flow. GameManager holds the state shared
 * with the rest of the match: RequestReward gates the video buttons and lotteryOnce tells which
 * prize place is filled next.
 */
#include "game/match/flows/LotteryFlow.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/UICenterOnChild.h"
#include "game/match/flows/FlowAds.h"
#include "game/match/flows/FlowEvents.h"
#include "game/match/flows/Stored.h"
#include "game/match/screens/ScreenKit.h"
#include "game/skins/SkinController.h"

namespace game {

using engine::ui::ScreenTransition;

namespace {

// The initial name is set in either case, so a preview whose skeleton is not made yet still gets
// the skin. On a live skeleton the slots are reset after the change, because a new skin alone does
// not bring back every setup attachment.
void SetPreviewSkin(engine::SceneObject* object, const std::string& skin) {
    auto* preview = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
    if (!preview) return;
    preview->initialSkinName = skin;
    if (preview->HasSkeleton()) {
        preview->SetSkin(skin);
        preview->SetSlotsToSetupPose();
    }
}

}  // namespace

void LotteryFlow::BuildScreen(engine::SceneObject& canvasRoot) {
    Load(canvasRoot, "LotteryReward",
         {{"FreeLottery", [this] { OnFreeLotteryUI(); }},
          {"VideoLottery", [this] { OnVideoLotteryUI(); }},
          {"SkipLottery", [this] { OnSkipLotteryUI(); }},
          {"EndFree", [this] { OnEndUIFreeButton(); }},
          {"EndVideo", [this] { OnEndUIVideoButton(); }}});
    // The skin names must be in players before BuildWheel() runs, which reads them for the
    // previews and labels. An entry of kPrizeSkins beyond the skin list falls back to
    // "defaultSkin".
    if (GameManager* gm = Gm()) {
        gm->LotteryReward = screen.root;
        for (size_t i = 0; i < kPrizeSkins.size(); ++i) {
            auto k = static_cast<size_t>(kPrizeSkins[i]);
            players[i] = k < gm->skinsList.size() ? gm->skinsList[k]->skinName : std::string("defaultSkin");
        }
    }
    BuildWheel();
}

// The strip: the eight prizes repeated along a row long enough for the longest throw.
void LotteryFlow::BuildWheel() {
    engine::SceneObject& view = screen.Part("Wheel");
    const engine::Vec2 viewSize = Hud::Size(&view);
    const float itemWidth = screen.data.value("itemWidth", 260.0f);
    const float spacing = screen.data.value("itemSpacing", 24.0f);
    const engine::Color normal = engine::Color::FromHex(screen.data.value("itemColor", std::string("#ffffff")).c_str());
    const engine::Color winner = engine::Color::FromHex(screen.data.value("winnerColor", std::string("#ffd23f")).c_str());
    view.AddComponent<engine::ui::RectMask2D>();
    auto& stripObject = view.GetScene().CreateObject("Strip", &view);
    auto& strip = stripObject.AddComponent<engine::ui::RectTransform>();
    strip.SetAnchors({0, 0.5f}, {0, 0.5f});
    strip.SetPivot({0, 0.5f});
    // Each item takes its width plus one gap: with the default 260 and 24 that is 284 units times
    // kStripItems.
    strip.SetSizeDelta({(itemWidth + spacing) * kStripItems, viewSize.y});
    strip.SetAnchoredPosition({0, 0});
    auto& row = stripObject.AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.spacing = spacing;
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    scroll.content = &strip;
    scroll.vertical = false;
    std::vector<engine::SceneObject*> items;
    GameManager* gm = Gm();
    for (int i = 0; i < kStripItems; ++i) {
        // The prizes repeat along the strip: with eight of them, item 9 shows prize 1. The item
        // object is named after its prize number, not its place.
        const int prize = i % static_cast<int>(kPrizeSkins.size());
        auto& item = ScreenKit::Panel(stripObject, std::to_string(prize), {0, 0}, {itemWidth, viewSize.y - 40}, normal, 34);
        item.outlineColor = engine::Color::FromHex("#8e6cff");
        item.outlineWidth = 6;
        item.raycastTarget = true;  // the strip can be dragged by its items
        auto& preview = ScreenKit::Node(item.Object(), "Preview", {itemWidth / 2, viewSize.y / 2 + 10}, {itemWidth - 40, itemWidth - 40});
        auto& skeleton = preview.AddComponent<engine::SkeletonGraphic>("cat");
        skeleton.initialSkinName = players[static_cast<size_t>(prize)];
        skeleton.raycastTarget = false;
        std::string label = players[static_cast<size_t>(prize)];
        // The skin's shown name is preferred for the label; without a list entry or a name text
        // the internal skin name stays.
        if (gm && static_cast<size_t>(kPrizeSkins[static_cast<size_t>(prize)]) < gm->skinsList.size())
            if (auto* name = gm->skinsList[static_cast<size_t>(kPrizeSkins[static_cast<size_t>(prize)])]->nameText)
                label = name->text;
        ScreenKit::Label(item.Object(), "Name", label, {itemWidth / 2, 40}, {itemWidth - 20, 60}, 38,
                         engine::Color::FromHex("#2b2250"))
            .outlineWidth = 0;
        items.push_back(&item.Object());
    }
    view.SetActive(true);
    auto& center = view.AddComponent<UICenterOnChild>();
    center.state[0] = normal;
    center.state[1] = winner;
    center.gameObjects = items;
    // This callback is the way back from the wheel: the flow does nothing between BeginLottery()
    // and this call.
    center.onResult = [this](int index) { OnLotteryEndHandle(index); };
    wheel = &center;
}

void LotteryFlow::OnCreate() {
    // Only the instance that wins the claim subscribes, so one request does not open the lottery
    // twice.
    if (!Claim(this)) return;
    requested_ = GetScene().Events().Subscribe<LotteryRequested>([this](const LotteryRequested&) { ShowLotteryReward(); });
}

void LotteryFlow::OnDestroy() { Release(this); }

void LotteryFlow::ShowLotteryReward() {
    ScreenTransition::Show(screen.root);
    // The first lottery ever is free. The mark is stored when the screen opens, not when the turn
    // is taken, so skipping the first offer uses up the free turn too.
    const bool first = Stored::String("FirstLottery", "0") == "0";
    if (first) Stored::SetString("FirstLottery", "1");
    Hud::SetShown(screen.Find("firstUIFreeButton"), first);
    Hud::SetShown(screen.Find("firstUIVideoButton"), !first);
}

void LotteryFlow::OnFreeLotteryUI() { OnVideoLotteryUIHandle(); }

// Both kinds of turn meet here: the free button calls it at once, the video button from the
// completion of its advert.
void LotteryFlow::OnVideoLotteryUIHandle() {
    Hud::SetShown(screen.Find("LotteryRewardFirstUI"), false);
    Hud::SetShown(screen.Find("LotteryRewardLotteryUI"), true);
    if (wheel) {
        // Positions are computed after the wheel's panel is shown and before the throw, which
        // relies on them.
        wheel->ComputeChildrenPositions();
        wheel->BeginLottery();
    }
}

void LotteryFlow::OnVideoLotteryUI() {
    GameManager* gm = Gm();
    if (!gm || !gm->RequestReward) return;
    // Cleared before the request, so a second press while the video is pending stops at the check
    // above. The completion sets it again before the wheel starts.
    gm->RequestReward = false;
    FlowAds::RequestRewardVideoAd([this] {
        if (GameManager* g = Gm()) g->RequestReward = true;
        OnVideoLotteryUIHandle();
        engine::Log::Debug("WD+激励视频关闭");
    });
}

// A prize number is turned into a skin in two steps, through kPrizeSkins to an index in skinsList,
// and both are range-checked. The unlock screen runs as a coroutine of the GameManager, not of
// this flow.
void LotteryFlow::Announce(int prize) {
    GameManager* gm = Gm();
    if (!gm || prize < 0 || prize >= static_cast<int>(kPrizeSkins.size())) return;
    auto k = static_cast<size_t>(kPrizeSkins[static_cast<size_t>(prize)]);
    if (k < gm->skinsList.size()) gm->StartCoroutine(gm->getSkinUnlockScreen(gm->skinsList[k]));
}

// The name label is found by adding "Name" to the image's name, so "playerReward1" goes with
// "playerReward1Name". The image must be shown before PlacePrizes(), which looks at what is
// visible to set the layout.
void LotteryFlow::ShowPrize(const char* image, int prize) {
    engine::SceneObject* object = screen.Find(image);
    engine::SceneObject* name = screen.Find(std::string(image) + "Name");
    Hud::SetShown(object, true);
    Hud::SetShown(name, true);
    if (prize >= 0 && prize < static_cast<int>(players.size())) {
        SetPreviewSkin(object, players[static_cast<size_t>(prize)]);
        GameManager* gm = Gm();
        auto k = static_cast<size_t>(kPrizeSkins[static_cast<size_t>(prize)]);
        if (gm && k < gm->skinsList.size() && gm->skinsList[k]->nameText)
            Hud::SetText(name, gm->skinsList[k]->nameText->text);
    }
    PlacePrizes();
}

// One prize sits in the middle of the card; two share it.
void LotteryFlow::PlacePrizes() {
    const nlohmann::json slots = screen.data.value("prizeSlots", nlohmann::json::object());
    auto at = [&](const char* key, engine::Vec2 fallback) {
        const auto& v = slots.value(key, nlohmann::json::array());
        return v.is_array() && v.size() == 2 ? engine::Vec2{v[0].get<float>(), v[1].get<float>()} : fallback;
    };
    const float nameY = slots.value("nameY", 60.0f);
    // Whether the second image is shown decides the layout. With no slots in the screen data, a
    // single prize stands at (450, 260) and a pair at (250, 260) and (650, 260), with the names
    // below at y 60.
    const bool two = Hud::Shown(screen.Find("playerReward2"));
    const engine::Vec2 first = two ? at("first", {250, 260}) : at("alone", {450, 260});
    const engine::Vec2 second = at("second", {650, 260});
    Hud::SetAnchoredPosition(screen.Find("playerReward1"), first);
    Hud::SetAnchoredPosition(screen.Find("playerReward1Name"), {first.x, nameY});
    Hud::SetAnchoredPosition(screen.Find("playerReward2"), second);
    Hud::SetAnchoredPosition(screen.Find("playerReward2Name"), {second.x, nameY});
}

void LotteryFlow::OnLotteryEndHandle(int index) {
    GameManager* gm = Gm();
    if (!gm) return;
    Announce(index);
    engine::Log::Debug(std::to_string(index) + ":::index");
    Hud::SetShown(screen.Find("LotteryRewardLotteryUI"), false);
    Hud::SetShown(screen.Find("LotteryRewardEndUI"), true);
    // Opens the gate for the video button of the prize panel, which returns early while this is
    // false.
    gm->RequestReward = true;
    // 0 fills the first place and 1 the second; a later result is only logged. OnEndUIFreeButton()
    // sets the count back to 0 for the next lottery.
    if (gm->lotteryOnce == 0) {
        ShowPrize("playerReward1", index);
        gm->lotteryOnce = 1;
    } else if (gm->lotteryOnce == 1) {
        ShowPrize("playerReward2", index);
        gm->lotteryOnce = 2;
    } else {
        engine::Log::Debug("奖励出错");
    }
}

void LotteryFlow::OnEndUIVideoButton() {
    GameManager* gm = Gm();
    if (!gm || !gm->RequestReward) return;
    gm->RequestReward = false;
    FlowAds::RequestRewardVideoAd([this] {
        if (GameManager* g = Gm()) g->RequestReward = true;
        OnEndUIVideoButtonHandle();
        engine::Log::Debug("WD+激励视频关闭");
    });
}

void LotteryFlow::OnEndUIVideoButtonHandle() {
    // The second prize is drawn directly, without another turn of the wheel, and the first is not
    // excluded, so both can be the same skin.
    const int prize = engine::Random::Range(0, static_cast<int>(kPrizeSkins.size()));
    ShowPrize("playerReward2", prize);
    Announce(prize);
    // With both buttons hidden during the closing delay, the player can neither ask for a third
    // prize nor leave the panel before EndLottery() does.
    Hud::SetShown(screen.Find("endUIFreeButton"), false);
    Hud::SetShown(screen.Find("endUIVideoButton"), false);
    StartCoroutine(EndLottery());
}

engine::Task LotteryFlow::EndLottery() {
    co_await engine::WaitSeconds{kEndDelay};
    OnEndUIFreeButton();
}

void LotteryFlow::OnEndUIFreeButton() {
    // Everything the turn changed is put back before the screen hides, so the next lottery opens
    // on its offer panel. The second prize is hidden before PlacePrizes(), which then moves the
    // first back to the middle.
    if (GameManager* gm = Gm()) gm->lotteryOnce = 0;
    Hud::SetShown(screen.Find("endUIFreeButton"), true);
    Hud::SetShown(screen.Find("endUIVideoButton"), true);
    Hud::SetShown(screen.Find("playerReward2"), false);
    Hud::SetShown(screen.Find("playerReward2Name"), false);
    PlacePrizes();
    Hud::SetShown(screen.Find("LotteryRewardEndUI"), false);
    Hud::SetShown(screen.Find("LotteryRewardFirstUI"), true);
    ScreenTransition::Hide(screen.root);
    GetScene().Events().Publish(MatchOverRequested{});
    FlowAds::RequestNativeInterstitialAd();
}

// Leaves from the offer without a turn, so there are no panels or prizes to put back. The patch
// advert is requested here and not on the way out after a prize.
void LotteryFlow::OnSkipLotteryUI() {
    ScreenTransition::Hide(screen.root);
    GetScene().Events().Publish(MatchOverRequested{});
    FlowAds::RequestWaterFallPatchAd(FlowAds::kPatchMatchOver, [] { engine::Log::Debug("贴片关闭"); });
    FlowAds::RequestNativeInterstitialAd();
}

}  // namespace game
