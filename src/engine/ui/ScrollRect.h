#pragma once
// A scroll view: dragging moves its content (horizontally and/or vertically) inside the viewport
// (default: its own rectangle), with inertia after release and an elastic, clamped or unrestricted
// edge. The drag call-back lists are for components that snap or page the content.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // nullptr: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    UiEvent<Vec2> onValueChanged;  // the content's anchored position
    UiEvent<PointerEventData&> onBeginDrag, onDrag, onEndDrag;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }
    // 0..1 across the scrollable range (0: left/bottom).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View() const;
    Rect ContentBoundsInView() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    static float RubberDelta(float overStretching, float viewSize);

    Vec2 velocity_{};
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previous_{};
    bool dragging_ = false;
};

}  // namespace engine::ui
