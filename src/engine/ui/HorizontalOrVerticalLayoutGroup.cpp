/*
 * Measures and places children along one main axis, with a single code path for rows and columns.
 * Main and Cross pick the coordinate that vertical_ calls for, and the rest of the arithmetic is
 * written in those terms. SetLayout first settles every size, because the alignment offset needs
 * their total, and then walks along the axis placing each child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
// Returns a reference, so callers can assign to the chosen coordinate as well as read it.
float& Main(Vec2& v, bool vertical) { return vertical ? v.y : v.x; }
float& Cross(Vec2& v, bool vertical) { return vertical ? v.x : v.y; }
}  // namespace

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    Vec2 total{};
    for (RectTransform* c : children) {
        Vec2 s = c->Size();
        Main(total, vertical_) += Main(s, vertical_);
        Cross(total, vertical_) = std::max(Cross(total, vertical_), Cross(s, vertical_));
    }
    // The empty check matters because size() is unsigned and 0 - 1 would wrap to a huge gap count.
    if (!children.empty()) Main(total, vertical_) += spacing * float(children.size() - 1);
    return {total.x + padding.left + padding.right, total.y + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Vec2 size = Self().Size();
    Vec2 available{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    float gaps = spacing * float(children.size() - 1);
    // Equal share of what the gaps leave: 320 available, spacing 10 and 3 children give (320 - 20)
    // / 3 = 100.
    float shared = (Main(available, vertical_) - gaps) / float(children.size());

    std::vector<Vec2> sizes;
    float used = gaps;
    for (RectTransform* c : children) {
        Vec2 s = c->Size();
        // Main-axis control alone keeps the child's own length; it takes the share only with force
        // expand. Gaps wider than the space give 0, not a negative size.
        if (controlMain && expandMain) Main(s, vertical_) = std::max(0.0f, shared);
        if (controlCross) Cross(s, vertical_) = Cross(available, vertical_);
        used += Main(s, vertical_);
        sizes.push_back(s);
    }
    float along = AlignOffset(Main(available, vertical_), used, vertical_ ? AlignY() : AlignX());
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 s = sizes[i];
        float across = AlignOffset(Cross(available, vertical_), Cross(s, vertical_), vertical_ ? AlignX() : AlignY());
        Vec2 topLeft = vertical_ ? Vec2{padding.left + across, padding.top + along}
                                 : Vec2{padding.left + along, padding.top + across};
        Place(*children[i], topLeft, s, controlMain || controlCross);
        along += Main(s, vertical_) + spacing;
    }
}

}  // namespace engine::ui
