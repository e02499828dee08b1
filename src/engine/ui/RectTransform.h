#pragma once
// The rectangle of a UI object, placed in its parent's rectangle by anchors, pivot, anchored position
// and size delta (all in canvas units: design pixels, y up). The object's own transform carries the
// result: its local position is the pivot's place in the parent (relative to the parent's pivot), and
// its local scale and z rotation scale and turn the rectangle around the pivot. Moving the object's
// local position directly (a move tween) is picked up as a new anchored position. Every change that can
// move a rectangle is counted in LayoutChanges, so canvases lay out only when something changed, and a
// rectangle keeps its size, its pivot's place in the parent and its root canvas until a change that can
// move them is counted.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    // Made or freed, even on an inactive object: the rectangles under it are sized anew.
    RectTransform();
    ~RectTransform() override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Fills the parent: anchors 0..1, size delta 0, centred.
    void Stretch();

    // The rectangle's size (width and height in local units).
    Vec2 Size() const;
    // Sets the size delta so that the rectangle gets this size under the current anchors.
    void SetSize(Vec2 size);
    // The rectangle in the object's local space (origin at the pivot).
    Rect LocalRect() const;
    // Corners in canvas space, counter-clockwise from the bottom-left one (scale and rotation applied).
    std::array<Vec2, 4> CanvasCorners() const;
    // Axis-aligned bounds of the corners in canvas space.
    Rect CanvasRect() const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;

    RectTransform* ParentRect() const;
    Canvas* RootCanvas() const;

    // Writes the placement into the object's transform (after a parent's size changed); the UI passes
    // call it for every object before hit-testing and drawing when something changed.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Where the parent's rectangle puts the pivot at a zero anchored position, and this rectangle's size;
    // worked out again after LayoutChanges::SizeCount() moved or the object got another parent.
    struct Placement {
        Vec2 anchorReference;
        Vec2 size;
    };
    const Placement& Placed() const;
    Vec2 AnchorReference() const { return Placed().anchorReference; }
    Vec2 ParentSize() const;
    void PullExternalMove() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{};
    mutable Vec2 applied_{};
    mutable bool synced_ = false;
    mutable Placement placement_{};
    mutable uint64_t placedAt_ = 0;  // LayoutChanges::SizeCount() when placement_ was worked out
    mutable const SceneObject* placedUnder_ = nullptr;
    mutable Canvas* rootCanvas_ = nullptr;
    mutable uint64_t rootCanvasAt_ = 0;  // LayoutChanges::ShownCount() when rootCanvas_ was found
    mutable const SceneObject* rootCanvasUnder_ = nullptr;
};

}  // namespace engine::ui
