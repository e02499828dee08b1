/*
 * Builds a hidden label group in the HUD and plays a pop, hold and fade on it when the player
 * levels up. The event subscription made in OnCreate calls Flash, which restarts the one sequence
 * held by the component. Visibility is driven by the canvas group's alpha, not by the object's
 * active state.
 */
#include "game/match/LevelUpFlash.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/control/PlayerController.h"
#include "game/fighter/FighterEvents.h"
#include "game/ui/Hud.h"
#include "game/match/screens/ScreenKit.h"

namespace game {

namespace {
// Above the fighter's name and health bar (the player sits a little below the screen's centre).
constexpr engine::Vec2 kCentre{540, 1290};
}  // namespace

LevelUpFlash& LevelUpFlash::Build(engine::SceneObject& hud) {
    engine::SceneObject& root = ScreenKit::Node(hud, "LevelUpFlash", kCentre, {700, 260});
    auto& flash = root.AddComponent<LevelUpFlash>();
    auto& word = ScreenKit::Label(root, "Word", "升级", {350, 160}, {700, 170}, 132, engine::Color::FromHex("#ffd23f"));
    word.outlineColor = engine::Color::FromHex("#8a3b00");
    word.outlineWidth = 7;
    auto& level = ScreenKit::Label(root, "Level", "", {350, 40}, {700, 80}, 54);
    flash.word = &word.Object();
    flash.level = &level.Object();
    // Zero alpha hides the flash until the first level-up.
    root.AddComponent<engine::ui::CanvasGroup>().alpha = 0;
    return flash;
}

void LevelUpFlash::OnCreate() {
    leveledUp_ = GetScene().Events().Subscribe<LeveledUp>([this](const LeveledUp& up) {
        if (up.isPlayer) Flash(up.level);
    });
}

// The alpha tween's callbacks hold a raw canvas group pointer, so the sequence must not outlive
// this component.
void LevelUpFlash::OnDestroy() { sequence_.Kill(); }

void LevelUpFlash::Flash(int newLevel) {
    Hud::SetText(level, PlayerController::LevelLabel(newLevel));
    auto* group = Object().GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    // A second level-up during a running flash stops it first, then resets scale and alpha, so two
    // sequences never drive the same values.
    sequence_.Kill();
    engine::SceneObject& root = Object();
    root.SetLocalScale(0.5f);
    group->alpha = 0;
    auto alpha = [group](float to, float seconds) {
        return engine::Tweens::Float([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, seconds);
    };
    sequence_ = engine::Tweens::CreateSequence();
    // Join runs beside the tween appended before it: alpha is full at 0.132 s while the scale
    // settles at 0.22 s. The hold lasts to 0.82 s, and the fade, growing slightly, ends at 1.17 s.
    sequence_.Append(engine::Tweens::Scale(root, 1.0f, kPopTime).SetEase(engine::Ease::OutBack))
        .Join(alpha(1, kPopTime * 0.6f))
        .AppendInterval(kHoldTime)
        .Append(alpha(0, kFadeTime))
        .Join(engine::Tweens::Scale(root, 1.15f, kFadeTime))
        .SetTarget(*this);
}

}  // namespace game
