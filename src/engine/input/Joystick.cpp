/*
 * Turns one finger's position into two steering axes and draws the base and knob to match. The
 * first finger down becomes the owner, and until it lifts, events from other pointers are ignored.
 * Its positions go from canvas to zone coordinates, then through Follow to SetInput, which stores
 * the value, publishes it to Input and moves the knob. Release and disabling both go through
 * ResetInput, so the published axes return to zero.
 */
#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ui::RectTransform& MakeCircle(SceneObject& parent, const char* name, float size) {
    SceneObject& o = parent.GetScene().CreateObject(name, &parent, false);
    auto& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({size, size});
    o.SetActive(true);
    return rect;
}
}  // namespace

void Joystick::Build() {
    // Parts assigned beforehand are kept as they are; only missing ones are made.
    if (!background) {
        background = &MakeCircle(Object(), "Background", baseSize);
        auto& disc = background->Object().AddComponent<ui::Image>();
        disc.shape = ui::Image::Shape::Circle;
        disc.color = {1, 1, 1, 0.14f};
        // The visuals take no pointer hits, so touches on them still reach the zone that carries
        // this component.
        disc.raycastTarget = false;
        auto& ring = background->Object().AddComponent<ui::Image>();
        ring.shape = ui::Image::Shape::Ring;
        ring.ringThickness = 12;
        ring.color = {1, 1, 1, 0.7f};
        ring.raycastTarget = false;
    }
    if (!handle) {
        handle = &MakeCircle(background->Object(), "Handle", knobSize);
        // Replaces MakeCircle's corner anchors with the base's centre, so anchored position zero
        // means a centred knob.
        handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto& knob = handle->Object().AddComponent<ui::Image>();
        knob.shape = ui::Image::Shape::Circle;
        knob.color = {1, 1, 1, 0.92f};
        knob.outlineColor = {0.2f, 0.25f, 0.35f, 0.5f};
        knob.outlineWidth = 4;
        knob.shadowColor = {0, 0, 0, 0.25f};
        knob.shadowOffset = {0, -6};
        knob.raycastTarget = false;
    }
}

void Joystick::OnCreate() {
    Build();
    SetBasePosition(restPosition);
}

void Joystick::OnEnable() {
    input_ = {};
    owner_ = kNobody;
    ShowHeld(false);
}

void Joystick::OnDisable() { ResetInput(); }

float Joystick::Horizontal() const { return IsHeld() ? input_.x : Input::DeviceAxis("Horizontal"); }
float Joystick::Vertical() const { return IsHeld() ? input_.y : Input::DeviceAxis("Vertical"); }

Vec2 Joystick::ZonePoint(Vec2 canvasPoint) const {
    auto* zone = Object().GetComponent<ui::RectTransform>();
    if (!zone) return canvasPoint;
    // Subtracting the rect's minimum moves the origin to the zone's bottom-left corner, whatever
    // its pivot.
    return zone->CanvasToLocal(canvasPoint) - zone->LocalRect().Min();
}

Vec2 Joystick::BasePosition() const { return background ? background->AnchoredPosition() : Vec2{}; }

void Joystick::SetBasePosition(Vec2 fromBottomLeft) {
    if (background) background->SetAnchoredPosition(fromBottomLeft);
}

void Joystick::SetInput(Vec2 input) {
    input_ = input;
    Input::SetVirtualAxis("Horizontal", input.x);
    Input::SetVirtualAxis("Vertical", input.y);
    // With a base 300 wide and handleRange 1, input (1, 0) puts the knob 150 to the right.
    if (handle && background) handle->SetAnchoredPosition(input * (background->Size().x * 0.5f * handleRange));
}

void Joystick::ShowHeld(bool held) {
    float a = held ? 1.0f : idleAlpha;
    for (ui::RectTransform* part : {background, handle})
        if (part)
            for (ui::Image* image : part->Object().GetComponents<ui::Image>()) image->SetTint({1, 1, 1, a});
}

void Joystick::ResetInput() {
    owner_ = kNobody;
    SetInput({});
    SetBasePosition(restPosition);
    ShowHeld(false);
}

void Joystick::Follow(Vec2 zonePoint) {
    float radius = background ? background->Size().x * 0.5f : baseSize * 0.5f;
    if (radius <= 0) return;
    // With radius 150, a finger 300 to the right gives 2, which is cut to length 1 with its
    // direction kept. The dead zone then zeroes short offsets without rescaling longer ones.
    Vec2 offset = (zonePoint - BasePosition()) / radius;
    float length = offset.Length();
    if (length > 1) offset = offset / length;
    if (length < deadZone) offset = {};
    SetInput(offset);
}

void Joystick::OnPointerDown(ui::PointerEventData& e) {
    if (IsHeld()) return;
    owner_ = e.pointerId;
    Vec2 p = ZonePoint(e.position);
    // The base moves before Follow measures from it, so a floating joystick starts at zero input.
    if (floating) SetBasePosition(p);
    ShowHeld(true);
    Follow(p);
}

void Joystick::OnInitializePotentialDrag(ui::PointerEventData& e) {
    // Without the threshold the knob reacts to the smallest movement of the owning finger.
    if (e.pointerId == owner_) e.useDragThreshold = false;
}

void Joystick::OnDrag(ui::PointerEventData& e) {
    if (e.pointerId == owner_) Follow(ZonePoint(e.position));
}

void Joystick::OnPointerUp(ui::PointerEventData& e) {
    if (e.pointerId == owner_) ResetInput();
}

}  // namespace engine
