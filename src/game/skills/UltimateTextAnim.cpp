/*
 * Builds one hidden UI text and, on each firing, runs a tween sequence that fades it in, lifts it
 * while it fades out, and hides it again. BuildText has to run before Play, which returns at once
 * while there is no text object. The object and the sequence are reused, so a single name is up at
 * a time.
 */
#include "game/skills/UltimateTextAnim.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Hud.h"
#include "game/skills/SkillLabels.h"

namespace game {

namespace {
constexpr engine::Vec2 kTextSize{1040, 180};
constexpr int kFontSize = 110;
}  // namespace

void UltimateTextAnim::BuildText(engine::SceneObject& hud) {
    engine::SceneObject& object = hud.GetScene().CreateObject("ultimateText", &hud);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(kTextSize);
    rect.SetAnchoredPosition(UltimateTextAnim::kStart);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.fontSize = kFontSize;
    text.fontStyle = engine::FontStyle::Bold;
    text.color = whiteTransparent;
    text.outlineColor = engine::Color{0.16f, 0.08f, 0.22f, 0.9f};
    text.outlineWidth = 7;
    text.raycastTarget = false;
    object.SetActive(false);
    ultimateText = &object;
}

void UltimateTextAnim::Play(SkillType skill) {
    if (!ultimateText) return;
    // The old sequence is killed before the reset, so its remaining steps cannot overwrite the
    // colour and position set below.
    ultimateTextSequence.Kill();
    Hud::SetColor(ultimateText, whiteTransparent);
    Hud::SetAnchoredPosition(ultimateText, UltimateTextAnim::kStart);
    Hud::SetText(ultimateText, SkillLabels::Shared().Title(skill));
    Hud::SetShown(ultimateText, true);
    engine::SceneObject* text = ultimateText;
    ultimateTextSequence = engine::Sequence::Create(&text->GetScene());
    // The fade-in takes 0.2 s, then the rise and the joined fade-out share the next 2 s, 2.2 s in
    // all.
    ultimateTextSequence.Append(Hud::FadeTo(text, 1, kFadeInTime))
        .Append(Hud::MoveAnchored(text, UltimateTextAnim::kStart + engine::Vec2{0, 0.5f * CanvasHeight()}, kRiseTime))
        .Join(Hud::FadeTo(text, 0, kRiseTime))
        .OnComplete([text] { Hud::SetShown(text, false); })
        .SetTarget(*text);
}

// Without an assigned canvas the one above the text is used. With neither, the height is 0 and the
// name fades in place; a height of 1000 lifts it from y 400 to 900.
float UltimateTextAnim::CanvasHeight() const {
    const engine::ui::Canvas* c = canvas ? canvas->GetComponent<engine::ui::Canvas>() : nullptr;
    if (!c && ultimateText) c = ultimateText->GetComponentInParent<engine::ui::Canvas>();
    return c ? c->Height() : 0.0f;
}

}  // namespace game
