#pragma once
// Children in one row (horizontal) or one column (vertical), `spacing` apart, in child order. With
// childControl* set the group sizes the children on that axis (filling the cross axis, or sharing the
// main axis equally with childForceExpand*); otherwise children keep their own sizes.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine::ui
