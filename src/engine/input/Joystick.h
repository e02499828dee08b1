#pragma once
// The on-screen joystick: a component on a touch zone (a UI object with a raycast-target graphic, e.g.
// a transparent Image over the left half of the screen). A finger landing in the zone puts the base
// there (floating) and the knob follows the finger; the two raw axes "Horizontal" and "Vertical" are
// the knob's offset over the base radius, clamped to the unit circle, with an optional dead zone.
// While nobody holds it the axes come from the keyboard and controller (Input::DeviceAxis), and the
// base rests at its rest position, dimmed. A held joystick also feeds Input::GetAxisRaw.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine {

class Joystick : public Component,
                 public ui::IPointerDownHandler,
                 public ui::IInitializePotentialDragHandler,
                 public ui::IDragHandler,
                 public ui::IPointerUpHandler {
public:
    float deadZone = 0;       // input below this length reads 0
    float handleRange = 1;    // knob travel in base radii
    bool floating = true;     // the base jumps to where the finger lands
    float baseSize = 300;     // design pixels
    float knobSize = 130;
    float idleAlpha = 0.55f;  // opacity of base and knob while not held
    Vec2 restPosition{230, 330};  // base centre while idle, from the zone's bottom-left corner

    // The base ("Background") and knob ("Handle") objects; made on creation when not set.
    ui::RectTransform* background = nullptr;
    ui::RectTransform* handle = nullptr;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The finger's input only (zero while not held).
    Vec2 TouchInput() const { return input_; }
    bool IsHeld() const { return owner_ != kNobody; }

    // Base centre, from the zone's bottom-left corner.
    Vec2 BasePosition() const;
    void SetBasePosition(Vec2 fromBottomLeft);
    // Lets go: axes 0, knob centred, base back at its rest position.
    void ResetInput();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;

private:
    static constexpr int kNobody = -1000;
    void Build();
    Vec2 ZonePoint(Vec2 canvasPoint) const;  // from the zone's bottom-left corner
    void Follow(Vec2 zonePoint);
    void SetInput(Vec2 input);
    void ShowHeld(bool held);

    Vec2 input_{};
    int owner_ = kNobody;
};

}  // namespace engine
