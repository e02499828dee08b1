#pragma once
// Children in a grid of equal cells (cellSize, spacing), filled row by row from the upper-left corner;
// the column count comes from the width (Flexible) or is fixed.
#include <utility>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    // Columns and rows used for `childCount` children in the current rectangle.
    std::pair<int, int> GridShape(int childCount) const;
};

}  // namespace engine::ui
