/*
 * Turns pointer events and bound action keys into clicks and tints the target graphic to match the
 * button's state. Enabled buttons sit in one static list, which the action lookups walk. Pointer
 * down, up, enter and exit record two flags and forward the event, while a click and a bound key
 * both end in Press, which checks that the button is interactable. OnUpdate reads the flags and
 * moves the tint toward the colour they call for.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutChanges.h"

namespace engine::ui {
namespace {
std::vector<Button*>& Registry() {
    static std::vector<Button*> buttons;
    return buttons;
}

Color MoveTowards(Color from, Color to, float step) {
    auto m = [step](float a, float b) { return engine::MoveTowards(a, b, step); };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b), m(from.a, to.a)};
}
}  // namespace

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled() && GroupsInteractable(); }

// The same answer as CanvasGroup::Interactable(Object()): walking up, the first enabled group that is
// not interactable decides. Groups are made or freed, and objects move (noted by whoever moves them),
// only with a count change; whether a group is enabled, destroyed or interactable is read live.
bool Button::GroupsInteractable() const {
    // The kept count starts at 0 and CanvasGroup's at 1, so the first call gathers.
    if (groupsAt_ != CanvasGroup::Changes() || groupsShownAt_ != LayoutChanges::ShownCount() ||
        groupsUnder_ != Object().Parent()) {
        groups_.clear();
        for (const SceneObject* o = &Object(); o; o = o->Parent())
            for (const auto& c : o->Components())
                if (c->As<CanvasGroup>()) groups_.push_back(c.get());
        groupsAt_ = CanvasGroup::Changes();
        groupsShownAt_ = LayoutChanges::ShownCount();
        groupsUnder_ = Object().Parent();
    }
    for (const Component* c : groups_) {
        const auto* g = static_cast<const CanvasGroup*>(c);
        if (!c->IsDestroyed() && g->Enabled() && !g->interactable) return false;
    }
    return true;
}

void Button::Press() {
    if (!IsInteractable()) return;
    if (!action.empty()) Input::TriggerAction(action);
    onClick.Invoke();
}

std::vector<Button*> Button::BoundTo(std::string_view name) {
    std::vector<Button*> out;
    for (Button* b : Registry())
        if (b->action == name && b->IsActiveAndEnabled()) out.push_back(b);
    return out;
}

void Button::PressKeyBound() {
    static std::vector<Button*> down;  // kept between frames: no allocation per frame
    down.clear();
    // Gathers first and clicks afterwards: a click can enable or disable buttons, which edits
    // Registry() and would break a loop over it. Press asks again, so a button disabled by an
    // earlier click does nothing.
    for (Button* b : Registry())
        if (!b->action.empty() && b->IsActiveAndEnabled() && Input::ActionKeyDown(b->action)) down.push_back(b);
    for (Button* b : down) b->Press();
}

std::vector<Button*> Button::All() {
    std::vector<Button*> out;
    for (Button* b : Registry())
        if (b->IsActiveAndEnabled()) out.push_back(b);
    return out;
}

Graphic* Button::Target() const { return targetGraphic ? targetGraphic : Object().GetComponent<Graphic>(); }

// Disabled wins over the pointer flags. A button held with the pointer off it shows normalColor,
// and pressedColor again if the pointer returns while pointerDown_ is still set.
Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    if (pointerDown_ && pointerInside_) return pressedColor;
    if (pointerInside_) return highlightedColor;
    return normalColor;
}

void Button::ApplyTint(bool instant) {
    Graphic* g = Target();
    if (!g || transition != Transition::ColorTint) return;
    Color goal = StateColor();
    // A channel crosses its full range of 1 in fadeDuration. At 0.1 s, a 0.02 s frame steps by
    // 0.2, so white to 0.78 takes two frames. Zero must take the branch above, as it would be a
    // divisor here.
    if (instant || fadeDuration <= 0) g->SetTint(goal);
    else g->SetTint(MoveTowards(g->Tint(), goal, Time::RealDelta() / fadeDuration));
}

void Button::OnPointerDown(PointerEventData& e) {
    pointerDown_ = true;
    pointerInside_ = true;
    onPointerDown.Invoke(e);
}

void Button::OnPointerUp(PointerEventData& e) {
    pointerDown_ = false;
    onPointerUp.Invoke(e);
}

void Button::OnPointerEnter(PointerEventData& e) {
    pointerInside_ = true;
    onPointerEnter.Invoke(e);
}

void Button::OnPointerExit(PointerEventData& e) {
    pointerInside_ = false;
    onPointerExit.Invoke(e);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnEnable() {
    Registry().push_back(this);
    ApplyTint(true);
}

void Button::OnDisable() {
    std::erase(Registry(), this);
    // Cleared so that a button hidden while held does not come back looking pressed.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = Target(); g && transition == Transition::ColorTint) g->SetTint(normalColor);
}

void Button::OnDestroy() { std::erase(Registry(), this); }

void Button::OnUpdate() { ApplyTint(false); }

}  // namespace engine::ui
