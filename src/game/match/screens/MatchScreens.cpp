/*
 * Builds the in-match HUD and the toast in code and stores the objects that change during play in
 * the GameManager's fields. Build sets the canvas and then makes the HUD, while BuildToast is a
 * separate call, so the caller decides which screens come before it and lie beneath. Positions are
 * design pixels from the bottom-left of the parent's rectangle, except for the hearts, which hang
 * from the top centre. The HUD, the toast and several parts start hidden and must be activated
 * before they show.
 */
#include "game/match/screens/MatchScreens.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Joystick.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/match/HeightFitText.h"
#include "game/match/LevelUpFlash.h"
#include "game/match/screens/ScreenKit.h"
#include "game/skins/ColorSelector.h"
#include "game/skins/SkillIcons.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = ScreenKit;

constexpr Vec2 kDesign{1080, 1920};

const Color kInk{0.13f, 0.11f, 0.2f, 1};
const Color kPanel{0.1f, 0.09f, 0.2f, 0.62f};
const Color kGold = Color::FromHex("#ffd23f");

SceneObject& Screen(SceneObject& root, const std::string& name, bool shown) {
    SceneObject& screen = K::Fill(root, name);
    auto& fade = engine::ui::ScreenTransition::Attach(screen, engine::ui::ScreenTransition::Kind::Fade);
    fade.showSeconds = 0.2f;
    fade.hideSeconds = 0.15f;
    screen.SetActive(shown);
    return screen;
}

// A heart anchored at the top centre of the HUD, over the level bar's left end.
SceneObject& Heart(SceneObject& hud, const std::string& name, float size) {
    SceneObject& heart = K::Node(hud, name, {0, 0}, {size, size});
    auto* rect = heart.GetComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The design point (60, 1540) measured from the top centre (540, 1920), which gives (-480,
    // -380). Anchored there, the heart keeps its distance from the top edge if the canvas height
    // changes.
    rect->SetAnchoredPosition({60 - 540, 1540 - 1920});
    auto& text = K::Label(heart, "Heart", "♥", {size / 2, size / 2}, {size, size}, static_cast<int>(size), Color::FromHex("#ff3b5c"));
    text.outlineColor = Color::White();
    text.outlineWidth = 4;
    // Ties the label to the heart's rectangle, replacing the fixed size given above, so that
    // resizing the heart carries the text along.
    text.Object().GetComponent<engine::ui::RectTransform>()->Stretch();
    text.Object().AddComponent<HeightFitText>().fontPerHeight = 0.95f;
    return heart;
}

}  // namespace

void MatchScreens::Build(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog) {
    SceneObject& root = canvas.Object();
    gm.canvas = &root;
    BuildHud(root, gm);
    (void)catalog;
}

// ---------------------------------------------------------------- in-match HUD

void MatchScreens::BuildHud(SceneObject& root, GameManager& gm) {
    SceneObject& hud = Screen(root, "inGameScene", false);
    gm.inGameScene = &hud;
    // An invisible panel that exists to catch touches: x 0 to 540 and y 0 to 1280, the left half
    // of the screen up to two thirds of its height. The ranking starts at y 1590 and the buttons
    // lie right of x 540, so neither overlaps it.
    auto& zone = K::Panel(hud, "JoystickZone", {270, 640}, {540, 1280}, Color::Clear(), 0);
    zone.raycastTarget = true;
    zone.Object().AddComponent<engine::Joystick>();

    auto& board = K::Panel(hud, "leaderBoard", {270, 1740}, {500, 300}, kPanel, 28);
    gm.leaderBoard = &board.Object();
    for (int i = 0; i < 4; ++i) {
        // Rows run from the top down at y 255, 185, 115 and 45. At 64 high with a pitch of 70 they
        // leave gaps of 6 and fill 13 to 287 of the board's 300.
        float y = 255 - 70.0f * static_cast<float>(i);
        SceneObject& row = K::Node(board.Object(), "Row" + std::to_string(i), {250, y}, {480, 64});
        K::Panel(row, "Highlight", {240, 32}, {480, 64}, Color{1, 1, 1, 0.22f}, 18).Object().SetActive(false);
        auto& score = K::Label(row, "Score", "0", {400, 32}, {150, 60}, 38);
        score.alignment = engine::TextAnchor::MiddleRight;
        SceneObject& holder = K::Node(row, "Name", {170, 32}, {320, 60});
        K::Label(holder, "Text", "", {160, 30}, {320, 60}, 38).alignment = engine::TextAnchor::MiddleLeft;
    }
    // The countdown of TIME and the stage of LEVEL sit under the player's counters, clear of the ranking.
    const Vec2 labelCentre{840, 1590}, labelSize{400, 90};
    // Shares its place with the stage panel below, so at most one of the two should be active at a
    // time; both start hidden. The panel spans y 1545 to 1635, just under the combo counter, whose
    // lower edge is at 1665.
    auto& countdown = K::Panel(hud, "overTimeUI", labelCentre, labelSize, kPanel, 45);
    gm.overTimeUI = &countdown.Object();
    // Starts with the full match time already formatted, so the label has a valid text before the
    // first countdown update.
    gm.overTime = &K::Label(countdown.Object(), "overTime", GameManager::CountdownText(GameManager::kMatchTime),
                            labelSize * 0.5f, labelSize - Vec2{20, 6}, 50, kGold)
                       .Object();
    gm.overTimeUI->SetActive(false);
    auto& stage = K::Panel(hud, "levelTextUI", labelCentre, labelSize, kPanel, 45);
    gm.levelTextUI = &stage.Object();
    gm.levelText = &K::Label(stage.Object(), "levelText", "", labelSize * 0.5f, labelSize - Vec2{20, 6}, 50, kGold).Object();
    gm.levelTextUI->SetActive(false);
    // The number labels go into the GameManager because their text changes; the words beside them
    // are fixed, so no pointer to them is kept.
    gm.playerboardKillText = &K::Label(hud, "KillText", "0", {960, 1840}, {200, 70}, 50).Object();
    gm.playerboardTimeText = &K::Label(hud, "TimeText", "0", {960, 1770}, {200, 70}, 50).Object();
    K::Label(hud, "KillIcon", "击杀", {830, 1840}, {120, 70}, 36);
    K::Label(hud, "TimeIcon", "时间", {830, 1770}, {120, 70}, 36);
    gm.playerboardComboText = &K::Label(hud, "BestComboText", "0", {960, 1700}, {200, 70}, 44).Object();
    K::Label(hud, "ComboIcon", "连击", {830, 1700}, {120, 70}, 36);

    // The click handler is left empty for this button and the ultimate one; they carry an action
    // name instead, which has to match the name the input side uses.
    auto& attack = K::Button(hud, "attackButton", "拳", {890, 300}, {260, 260}, Color::FromHex("#ff5a5f"), 100, {});
    attack.action = "Attack";
    attack.GetComponent<engine::ui::Image>()->shape = engine::ui::Image::Shape::Circle;
    gm.attackButton = &attack.Object();
    // Its lower edge is at y 515 and the attack button's upper edge at 430, which leaves 85 pixels
    // between the two touch areas.
    auto& ultimate = K::Button(hud, "ultimateButton", "", {900, 620}, {210, 210}, Color::White(), 40, {});
    ultimate.action = "Ultimate";
    ultimate.GetComponent<engine::ui::Image>()->shape = engine::ui::Image::Shape::Circle;
    gm.ultimateButton = &ultimate.Object();
    // The level bar's heart and the one that flies from it to the middle of the screen on a level-up.
    gm.levelBarHeart = &Heart(hud, "levelBarHeart", 72);
    // Heart gives both hearts the same anchored position, so the flying one starts out from the
    // level bar's heart.
    gm.playerHeartIcon = &Heart(hud, "playerHeartIcon", 120);
    gm.playerHeartIcon->SetActive(false);
    LevelUpFlash::Build(hud);
    gm.ultimateTextAnim.BuildText(hud);
}

// ---------------------------------------------------------------- the toast, over every screen

void MatchScreens::BuildToast(engine::ui::Canvas& canvas, GameManager& gm) {
    SceneObject& root = canvas.Object();
    // Placed under the canvas root and not under the HUD, so it can show while the HUD is hidden.
    auto& toast = K::Panel(root, "Toast", {540, 420}, {860, 120}, Color{0.05f, 0.05f, 0.08f, 0.85f}, 60);
    K::Label(toast.Object(), "Text", "", {430, 60}, {840, 110}, 46);
    gm.toast = &toast.Object();
    gm.toast->SetActive(false);
}

}  // namespace game
