/*
 * Checks where layout groups put their children and how large they make them, against sums done by
 * hand. Each test adds a group and some boxes to a panel, sets plain fields and runs a frame,
 * which is when the children get placed. The panel's corner is at the canvas origin, so canvas and
 * panel coordinates agree; y points up, so rows count down from the top edge at 400.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::Rect;
using engine::Vec2;
using engine::ui::RectTransform;

namespace {
class LayoutGroupTest : public UiFixture {
protected:
    // A 600 x 400 panel whose bottom-left corner is at the canvas origin.
    RectTransform& Panel() {
        RectTransform& p = Box("panel", {}, {600, 400}, nullptr, false);
        // Anchors and pivot both go to the bottom-left corner, so the position names that corner
        // and not the centre.
        p.SetAnchors({0, 0}, {0, 0});
        p.SetPivot({0, 0});
        p.SetAnchoredPosition({0, 0});
        return p;
    }
    // Adds one box per size, named c0, c1 and so on, and returns them in slot order.
    std::vector<RectTransform*> Children(RectTransform& parent, std::vector<Vec2> sizes) {
        std::vector<RectTransform*> out;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::string name(1, 'c');
            name += std::to_string(i);
            out.push_back(&Box(name, {}, sizes[i], &parent.Object()));
        }
        return out;
    }
};

void ExpectRect(const RectTransform& r, Rect expected) {
    Rect got = r.CanvasRect();
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.w, expected.w, 1e-3f);
    EXPECT_NEAR(got.h, expected.h, 1e-3f);
}
}  // namespace

TEST_F(LayoutGroupTest, HorizontalPlacesChildrenLeftToRightWithPaddingAndSpacing) {
    RectTransform& panel = Panel();
    auto& group = panel.Object().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Left 10, top 20. Each x is the previous one plus width and spacing: 10 + 100 + 5 = 115, then
    // 115 + 80 + 5 = 200.
    group.padding = {10, 0, 20, 0};
    group.spacing = 5;
    auto c = Children(panel, {{100, 50}, {80, 60}, {40, 40}});
    Frame();
    // Top edge of the panel is y = 400; padding.top 20 puts the children's tops at 380.
    ExpectRect(*c[0], {10, 330, 100, 50});
    ExpectRect(*c[1], {115, 320, 80, 60});
    ExpectRect(*c[2], {200, 340, 40, 40});
}

TEST_F(LayoutGroupTest, VerticalCentredStacksTopToBottom) {
    RectTransform& panel = Panel();
    auto& group = panel.Object().AddComponent<engine::ui::VerticalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = engine::TextAnchor::MiddleCenter;
    auto c = Children(panel, {{100, 100}, {200, 100}});
    Frame();
    // 210 tall block centred in 400: top at 400 - 95 = 305.
    ExpectRect(*c[0], {250, 205, 100, 100});
    // One spacing and one height below the first: 205 - 10 - 100 = 95. Each child is centred by
    // its own width, here (600 - 200) / 2 = 200.
    ExpectRect(*c[1], {200, 95, 200, 100});
}

TEST_F(LayoutGroupTest, HiddenAndIgnoredChildrenTakeNoSlot) {
    RectTransform& panel = Panel();
    panel.Object().AddComponent<engine::ui::HorizontalLayoutGroup>();
    auto c = Children(panel, {{100, 50}, {100, 50}, {100, 50}});
    c[0]->Object().SetActive(false);
    // An ignored child stays active yet takes no slot, so the third starts at 0 and not at 200.
    c[1]->Object().AddComponent<engine::ui::LayoutElement>().ignoreLayout = true;
    Frame();
    EXPECT_NEAR(c[2]->CanvasRect().x, 0, 1e-3f);
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheRow) {
    RectTransform& panel = Panel();
    auto& group = panel.Object().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // The group sets both sizes, overriding 10 x 10: (600 - 2 x 30) / 3 = 180 wide and the full
    // 400 high, the second child starting at 180 + 30 = 210.
    group.childControlWidth = group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.spacing = 30;
    auto c = Children(panel, {{10, 10}, {10, 10}, {10, 10}});
    Frame();
    ExpectRect(*c[1], {210, 0, 180, 400});
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
    RectTransform& panel = Panel();
    auto& grid = panel.Object().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = {150, 100};
    grid.spacing = {10, 20};
    // Cells replace the children's own 1 x 1 size. Index 3 opens the second row, at 400 - 100 - 20
    // - 100 = 180.
    auto c = Children(panel, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    Frame();
    EXPECT_EQ(grid.GridShape(5), (std::pair<int, int>{3, 2}));  // (600 + 10) / 160 = 3 columns
    ExpectRect(*c[0], {0, 300, 150, 100});
    ExpectRect(*c[2], {320, 300, 150, 100});
    ExpectRect(*c[3], {0, 180, 150, 100});
}

TEST_F(LayoutGroupTest, GridWithFixedColumns) {
    RectTransform& panel = Panel();
    auto& grid = panel.Object().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    // All three cells would fit across 600; the fixed count sends the third to a second row, at
    // 400 - 2 x 100 = 200.
    grid.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    auto c = Children(panel, {{1, 1}, {1, 1}, {1, 1}});
    Frame();
    ExpectRect(*c[2], {0, 200, 100, 100});
}

TEST_F(LayoutGroupTest, ContentSizeFitterSizesAStripToItsChildren) {
    RectTransform& strip = Panel();
    auto& group = strip.Object().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.spacing = 20;
    group.padding = {5, 5, 0, 0};
    auto& fitter = strip.Object().AddComponent<engine::ui::ContentSizeFitter>();
    // The horizontal axis alone is fitted, so the width becomes 750 while the height keeps the 400
    // from Panel().
    fitter.horizontalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    Children(strip, {{200, 100}, {200, 100}, {300, 100}});
    Frame();
    EXPECT_NEAR(strip.Size().x, 5 + 200 + 20 + 200 + 20 + 300 + 5, 1e-3f);
    EXPECT_NEAR(strip.Size().y, 400, 1e-3f);
}
