/*
 * Creates the combo labels, the level bar and the ultimate button's rings and icon as scene
 * objects, then stores plain pointers to them in the player's input. Nothing is updated here after
 * that: the code holding those pointers has to change the texts, fill and visibility. The in-game
 * screen must exist first, and the button's parts are added only if the match controller has a
 * button.
 */
#include "game/match/MatchHud.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/PlayerController.h"
#include "game/match/GameManager.h"
#include "game/match/HeightFitText.h"
#include "game/match/screens/ScreenKit.h"

namespace game {
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = ScreenKit;

// Without an in-game screen it returns before touching the input, whose pointers then keep the
// values they had.
void MatchHud::Build(GameManager& gm, PlayerController& input) {
    SceneObject* hud = gm.inGameScene;
    if (!hud) return;

    // Combo: the growing count and the fixed word beside it.
    auto& count = K::Label(*hud, "combo", "x2", {880, 1300}, {300, gm.tuning.minComboHeight}, 72, Color::FromHex("#ffd23f"));
    count.outlineColor = Color::FromHex("#8a3b00");
    count.outlineWidth = 5;
    count.Object().AddComponent<HeightFitText>().fontPerHeight = 0.85f;
    auto& word = K::Label(*hud, "comboText", "连击", {880, 1200}, {260, gm.tuning.minComboHeight}, 48, Color::White());
    word.outlineColor = Color::FromHex("#8a3b00");
    word.outlineWidth = 4;
    word.Object().AddComponent<HeightFitText>().fontPerHeight = 0.5f;
    // Both labels start hidden, so the placeholder "x2" is not seen before a combo makes them
    // active.
    count.Object().SetActive(false);
    word.Object().SetActive(false);
    // Each label fills two pointers with the same object, so a change made through one shows
    // through the other.
    input.combo = input.comboRect = &count.Object();
    input.comboText = input.comboTextRect = &word.Object();

    // Level bar under the leaderboard, next to the heart.
    auto& back = K::Panel(*hud, "LevelBarBack", {320, 1545}, {420, 40}, Color{0.1f, 0.1f, 0.18f, 0.6f}, 20);
    back.outlineColor = Color{1, 1, 1, 0.5f};
    back.outlineWidth = 3;
    // The position {210, 20} is half of the back's {420, 40}, and the fill is 10 units smaller
    // each way, which leaves a rim of 5.
    auto& fill = K::Panel(back.Object(), "levelBar", {210, 20}, {410, 30}, Color::FromHex("#ff5d8f"), 15);
    fill.type = engine::ui::Image::Type::Filled;
    fill.fillMethod = engine::ui::Image::FillMethod::Horizontal;
    fill.fillOrigin = engine::ui::Image::kOriginLeft;
    fill.highlight = true;
    fill.SetFillAmount(0);
    input.levelBar = &fill.Object();
    auto& level = K::Label(*hud, "levelText", PlayerController::LevelLabel(1), {320, 1490}, {420, 60}, 40);
    level.outlineColor = Color{0.1f, 0.1f, 0.18f, 1};
    level.outlineWidth = 3;
    input.levelText = &level.Object();

    // Ultimate button: its image greys while the meter fills; a ring shows the meter and a glow pulses
    // when it is full.
    if (SceneObject* button = gm.ultimateButton) {
        Vec2 size{210, 210};
        auto& glow = K::Circle(*button, "Glow", size * 0.5f, 252, Color::FromHex("#fff3b0"));
        glow.shape = engine::ui::Image::Shape::Ring;
        glow.ringThickness = 22;
        // Alpha 0 hides the glow until something raises it.
        glow.color.a = 0;
        glow.raycastTarget = false;
        auto& meter = K::Panel(*button, "Meter", size * 0.5f, {228, 228}, Color::White(), 0);
        meter.shape = engine::ui::Image::Shape::Ring;
        meter.ringThickness = 16;
        meter.type = engine::ui::Image::Type::Filled;
        meter.fillMethod = engine::ui::Image::FillMethod::Radial360;
        meter.raycastTarget = false;
        auto& icon = K::Panel(*button, "Icon", size * 0.5f, {150, 150}, Color::White(), 0);
        icon.raycastTarget = false;
        icon.preserveAspect = true;
        // These links are made only inside this branch; with no button the input's four ultimate
        // pointers stay as they were.
        input.ultimateButton = button;
        input.ultimateButtonImage = &icon.Object();
        input.ultimateButtonGlowImage = &glow.Object();
        input.ultimateCooldownImage = &meter.Object();
    }
}

}  // namespace game
