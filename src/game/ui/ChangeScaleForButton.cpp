/*
 * Multiplies the scale by scaleFactor on press and sets it back to exactly 1 on release or exit.
 * Exit leaves clicked set, so re-entry shrinks again from 1, not from 0.9.
 */
#include "game/ui/ChangeScaleForButton.h"

#include "engine/core/SceneObject.h"

namespace game {

void ChangeScaleForButton::Shrink() { Object().SetLocalScale(Object().LocalScale() * scaleFactor); }

void ChangeScaleForButton::OnPointerDown(engine::ui::PointerEventData&) {
    Shrink();
    clicked = true;
}

void ChangeScaleForButton::OnPointerUp(engine::ui::PointerEventData&) {
    Object().SetLocalScale({1, 1, 1});
    clicked = false;
}

void ChangeScaleForButton::OnPointerExit(engine::ui::PointerEventData&) { Object().SetLocalScale({1, 1, 1}); }

void ChangeScaleForButton::OnPointerEnter(engine::ui::PointerEventData&) {
    if (clicked) Shrink();
}

}  // namespace game
