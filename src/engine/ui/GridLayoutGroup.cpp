/*
 * Turns a child count into columns and rows, then gives each child an equal cell. PreferredSize
 * and SetLayout both take their counts from GridShape, so the reported size and the placement
 * agree. In Flexible mode the counts follow the current rectangle's width, so that width has to be
 * set first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::pair<int, int> GridLayoutGroup::GridShape(int count) const {
    if (count <= 0) return {0, 0};
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so no child is left over: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = (count + rows - 1) / rows;
    } else {
        float width = Self().Size().x - padding.left - padding.right;
        // A row of n cells has n - 1 gaps, so one gap is added before dividing: width 320, cell
        // 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps float rounding from losing a
        // column that just fits.
        columns = std::max(1, int(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    columns = std::min(columns, count);
    int rows = (count + columns - 1) / columns;
    return {columns, rows};
}

Vec2 GridLayoutGroup::PreferredSize() const {
    auto [columns, rows] = GridShape(int(LayoutChildren().size()));
    float w = columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    auto [columns, rows] = GridShape(int(children.size()));
    if (columns == 0) return;
    Vec2 size = Self().Size();
    Vec2 used{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    float startX = padding.left + AlignOffset(size.x - padding.left - padding.right, used.x, AlignX());
    float startY = padding.top + AlignOffset(size.y - padding.top - padding.bottom, used.y, AlignY());
    for (size_t i = 0; i < children.size(); ++i) {
        int column = int(i) % columns, row = int(i) / columns;
        Vec2 topLeft{startX + column * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y)};
        Place(*children[i], topLeft, cellSize, true);
    }
}

}  // namespace engine::ui
