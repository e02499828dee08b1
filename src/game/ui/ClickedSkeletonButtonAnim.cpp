/*
 * Shrinks the button and swaps its slot colours on press, and restores both on release or when the
 * pointer leaves. A coroutine looks the slots up once the skeleton exists; colour changes are
 * coroutines too, so a press before that moment changes the scale at once and the colours later.
 * clicked survives a pointer exit, which lets OnPointerEnter show the press again.
 */
#include "game/ui/ClickedSkeletonButtonAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/Slot.h"

namespace game {

void ClickedSkeletonButtonAnim::OnCreate() {
    if (Object().ChildCount() > 0) buttonSkeleton = Object().Child(0).GetComponent<engine::SkeletonGraphic>();
    // Taken before any press, so release returns to the layout scale rather than to 1.
    firstScale = Object().LocalScale();
}

void ClickedSkeletonButtonAnim::OnEnable() { StartCoroutine(FindSlotsWhenReady()); }

engine::Task ClickedSkeletonButtonAnim::FindSlotsWhenReady() {
    while (!buttonSkeleton || !buttonSkeleton->HasSkeleton()) co_await engine::NextFrame();
    playButtonTop = buttonSkeleton->FindSlot("play_button_top");
    playButtonBside2 = buttonSkeleton->FindSlot("play_button_bside2");
    playButtonBside = buttonSkeleton->FindSlot("play_button_bside");
    playButtonB1 = buttonSkeleton->FindSlot("play_button_b1");
    // Looked up last, because SetSlotsColor waits on this slot: once it is set, the other lookups
    // are done, and a null among them means the skeleton lacks that slot.
    playButtonB0 = buttonSkeleton->FindSlot("play_button_b0");
    co_await SetSlotsColor(false);
}

engine::Task ClickedSkeletonButtonAnim::SetSlotsColor(bool pressed) {
    while (!playButtonB0) co_await engine::NextFrame();
    engine::Color front = pressed ? pressedFrontColor : normalFrontColor;
    engine::Color back = pressed ? pressedBackColor : normalBackColor;
    if (playButtonTop) playButtonTop->SetColor(front);
    for (engine::Slot* slot : {playButtonBside2, playButtonBside, playButtonB1, playButtonB0})
        if (slot) slot->SetColor(back);
}

void ClickedSkeletonButtonAnim::Press() {
    StartCoroutine(SetSlotsColor(true));
    Object().SetLocalScale(Object().LocalScale() * scaleFactor);
}

void ClickedSkeletonButtonAnim::OnPointerDown(engine::ui::PointerEventData&) {
    Press();
    clicked = true;
}

void ClickedSkeletonButtonAnim::OnPointerUp(engine::ui::PointerEventData&) {
    StartCoroutine(SetSlotsColor(false));
    Object().SetLocalScale(firstScale);
    clicked = false;
}

void ClickedSkeletonButtonAnim::OnPointerExit(engine::ui::PointerEventData&) {
    StartCoroutine(SetSlotsColor(false));
    Object().SetLocalScale(firstScale);
}

void ClickedSkeletonButtonAnim::OnPointerEnter(engine::ui::PointerEventData&) {
    if (clicked) Press();
}

}  // namespace game
