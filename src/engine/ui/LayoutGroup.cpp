/*
 * Holds the steps layout groups share: gather the children to lay out, then anchor, size and
 * position each one. Enabling and disabling report the group to LayoutChanges as a working part.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (auto* e = child.GetComponent<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
        if (auto* rect = child.GetComponent<RectTransform>()) out.push_back(rect);
    }
    return out;
}

RectTransform& LayoutGroup::Self() const { return *Object().GetComponent<RectTransform>(); }

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size, bool resize) {
    // Both anchors go to one point first, so that the size delta set next is the whole size.
    if (child.AnchorMin() != Vec2{0, 1} || child.AnchorMax() != Vec2{0, 1}) child.SetAnchors({0, 1}, {0, 1});
    if (resize) child.SetSizeDelta(size);
    Vec2 s = child.Size();
    Vec2 pivot = child.Pivot();
    // Turns a top-left corner with y down into a pivot position with y up: corner (10, 20), size
    // 100 by 40 and pivot (0.5, 0.5) give (60, -40).
    child.SetAnchoredPosition({topLeft.x + s.x * pivot.x, -topLeft.y - s.y * (1 - pivot.y)});
}

float LayoutGroup::AlignOffset(float available, float used, float fraction) { return (available - used) * fraction; }

void LayoutGroup::OnEnable() { LayoutChanges::PartStarted(*this); }
void LayoutGroup::OnDisable() { LayoutChanges::PartStopped(*this); }
void LayoutGroup::OnDestroy() { LayoutChanges::PartStopped(*this); }

}  // namespace engine::ui
