#pragma once
// Base of the layout groups: places the active children (those with a RectTransform) of its object
// inside its rectangle minus the padding. Children are anchored and pivoted at their top-left corner by
// the layout. Runs in every UI layout pass (Canvas::UpdateLayout) while it is active, and on SetLayout.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // Size the children need with the padding (what a ContentSizeFitter gives the group).
    virtual Vec2 PreferredSize() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform& Self() const;
    // Puts a child's top-left corner at `topLeft` (from the group's top-left, x right, y down).
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size, bool resize);
    // Offset of a block of `used` size inside `available` along one axis by the alignment (0, 0.5, 1).
    static float AlignOffset(float available, float used, float fraction);
    float AlignX() const { return (int(childAlignment) % 3) * 0.5f; }
    float AlignY() const { return (int(childAlignment) / 3) * 0.5f; }
};

}  // namespace engine::ui
