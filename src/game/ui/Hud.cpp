/*
 * Null-tolerant helpers for reading, writing and animating UI scene objects. Apart from Shown and
 * SetShown, which use the object itself, they look their component up through Part on each call.
 * When the object is null or lacks the component, setters do nothing, getters return a fallback
 * and tween makers return an empty Tween. The only state kept here is the shared empty string in
 * TextOf.
 */
#include "game/ui/Hud.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
using engine::Color;
using engine::Vec2;
using engine::ui::Graphic;
using engine::ui::RectTransform;

namespace {
template <class T>
T* Part(const engine::SceneObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

// An object that carries both kinds of text gets both written, while TextOf prefers the UI text.
void Hud::SetText(engine::SceneObject* object, const std::string& text) {
    if (auto* t = Part<engine::ui::Text>(object)) t->text = text;
    if (auto* mesh = Part<engine::TextMesh>(object)) mesh->text = text;
}

// Returns a copy, which stays valid when the text changes; TextOf hands out a reference instead.
std::string Hud::GetText(const engine::SceneObject* object) { return TextOf(object); }

const std::string& Hud::TextOf(const engine::SceneObject* object) {
    // Static, so that the returned reference outlives the call. A reference to a real text lasts
    // only as long as its component and shows later SetText changes.
    static const std::string none;
    if (auto* t = Part<engine::ui::Text>(object)) return t->text;
    if (auto* mesh = Part<engine::TextMesh>(object)) return mesh->text;
    return none;
}

Color Hud::GetColor(const engine::SceneObject* object) {
    auto* g = Part<Graphic>(object);
    return g ? g->color : Color::White();
}

void Hud::SetColor(engine::SceneObject* object, Color color) {
    if (auto* g = Part<Graphic>(object)) g->color = color;
}

void Hud::SetAlpha(engine::SceneObject* object, float alpha) {
    // Red, green and blue keep their values, unlike in SetColor.
    if (auto* g = Part<Graphic>(object)) g->color.a = alpha;
}

void Hud::SetFill(engine::SceneObject* object, float fill) {
    if (auto* i = Part<engine::ui::Image>(object)) i->SetFillAmount(fill);
}

void Hud::SetSprite(engine::SceneObject* object, std::shared_ptr<const engine::ui::Sprite> sprite) {
    auto* i = Part<engine::ui::Image>(object);
    // A null sprite keeps the current one, so a failed lookup does not blank the image.
    if (i && sprite) i->sprite = std::move(sprite);
}

float Hud::GetFill(const engine::SceneObject* object) {
    auto* i = Part<engine::ui::Image>(object);
    return i ? i->FillAmount() : 0;
}

bool Hud::Shown(const engine::SceneObject* object) { return object && object->ActiveSelf(); }

void Hud::SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Hud::Interactable(const engine::SceneObject* object) {
    auto* b = Part<engine::ui::Button>(object);
    // False for a missing button as well as a disabled one; whether the object is shown plays no
    // part.
    return b && b->Enabled();
}

void Hud::SetInteractable(engine::SceneObject* object, bool on) {
    if (auto* b = Part<engine::ui::Button>(object)) b->SetEnabled(on);
}

Vec2 Hud::Size(const engine::SceneObject* object) {
    auto* r = Part<RectTransform>(object);
    return r ? r->Size() : Vec2{};
}

void Hud::SetSize(engine::SceneObject* object, Vec2 size) {
    if (auto* r = Part<RectTransform>(object)) r->SetSize(size);
}

Vec2 Hud::AnchoredPosition(const engine::SceneObject* object) {
    auto* r = Part<RectTransform>(object);
    return r ? r->AnchoredPosition() : Vec2{};
}

void Hud::SetAnchoredPosition(engine::SceneObject* object, Vec2 position) {
    if (auto* r = Part<RectTransform>(object)) r->SetAnchoredPosition(position);
}

engine::Tween Hud::SizeTo(engine::SceneObject* object, Vec2 size, float seconds) {
    auto* r = Part<RectTransform>(object);
    if (!r) return {};
    // The tween reads and writes through r, a raw pointer, so the RectTransform has to outlive its
    // use. SetTarget tells the tween which component it works on; MoveAnchored, FadeTo and
    // ShakeAnchored follow the same pattern.
    engine::Tween t = engine::Tweens::Vec2To([r] { return r->Size(); }, [r](Vec2 v) { r->SetSize(v); }, size, seconds);
    t.SetTarget(*r);
    return t;
}

engine::Tween Hud::MoveAnchored(engine::SceneObject* object, Vec2 position, float seconds) {
    auto* r = Part<RectTransform>(object);
    if (!r) return {};
    engine::Tween t = engine::Tweens::Vec2To([r] { return r->AnchoredPosition(); },
                                             [r](Vec2 v) { r->SetAnchoredPosition(v); }, position, seconds);
    t.SetTarget(*r);
    return t;
}

engine::Tween Hud::FadeTo(engine::SceneObject* object, float alpha, float seconds) {
    auto* g = Part<Graphic>(object);
    if (!g) return {};
    // Getter and setter pass the whole colour, though alpha is the only part given a goal.
    engine::Tween t = engine::Tweens::Fade([g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, seconds);
    t.SetTarget(*g);
    return t;
}

engine::Tween Hud::ShakeAnchored(engine::SceneObject* object, float seconds, float strength, int vibrato) {
    auto* r = Part<RectTransform>(object);
    if (!r) return {};
    // Takes no goal position, unlike MoveAnchored; strength and vibrato are handed straight on,
    // and the last three arguments are the same for every caller.
    engine::Tween t = engine::Tweens::ShakeVec2([r] { return r->AnchoredPosition(); },
                                                [r](Vec2 v) { r->SetAnchoredPosition(v); }, seconds, strength, vibrato,
                                                90, false, true);
    t.SetTarget(*r);
    return t;
}

}  // namespace game
