// Canvases lay out only when something changed: which changes count, and that each still reaches the
// rectangles on the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::LayoutChanges;
using engine::ui::RectTransform;

namespace {

class LayoutChangesTest : public UiFixture {
protected:
    // The child is stretched, so its rectangle derives from the panel's and shows whether a change
    // travelled down. The frames use up the passes caused by building the boxes.
    LayoutChangesTest() {
        panel = &Box("panel", {}, {400, 400});
        child = &Box("child", {}, {0, 0}, &panel->Object());
        child->Stretch();
        Frame(3);
    }
    // Whether two more frames leave the count alone (a pass that moved something runs once more).
    bool Settled() {
        // These frames absorb passes still owed to an earlier change; a count read straight away
        // would include them.
        Frame(2);
        const uint64_t before = LayoutChanges::Count();
        Frame(2);
        return LayoutChanges::Count() == before;
    }

    RectTransform* panel = nullptr;
    RectTransform* child = nullptr;
};

// One row of the table: `make` runs on the shared panel, and `counts` says whether
// LayoutChanges::Count() must differ one frame later.
struct Change {
    const char* name;
    std::function<void(RectTransform& panel)> make;
    bool counts;
};

}  // namespace

TEST_F(LayoutChangesTest, OnlyRealChangesCountAndTheCanvasSettlesAfterEach) {
    // The rows run in order on one panel and build on each other: "shown" needs the panel left
    // inactive by "hidden", and "destroyed" looks for the "extra" child made by "child added".
    const std::vector<Change> changes = {
        {"same size", [](RectTransform& p) { p.SetSizeDelta(p.SizeDelta()); }, false},
        {"same anchors", [](RectTransform& p) { p.SetAnchors(p.AnchorMin(), p.AnchorMax()); }, false},
        {"new size", [](RectTransform& p) { p.SetSizeDelta({500, 300}); }, true},
        {"new position", [](RectTransform& p) { p.SetAnchoredPosition({30, 40}); }, true},
        {"new pivot", [](RectTransform& p) { p.SetPivot({0, 0}); }, true},
        {"hidden", [](RectTransform& p) { p.Object().SetActive(false); }, true},
        {"shown", [](RectTransform& p) { p.Object().SetActive(true); }, true},
        {"child added", [](RectTransform& p) {
             p.Object().GetScene().CreateObject("extra", &p.Object()).AddComponent<RectTransform>();
         }, true},
        {"moved from outside",
         [](RectTransform& p) {
             // Moves the scene object without a RectTransform setter, so the difference has to be
             // noticed by the read below or by the frame.
             p.Object().SetLocalPosition(p.Object().LocalPosition() + engine::Vec3{5, 0, 0});
             (void)p.AnchoredPosition();
         },
         true},
        {"destroyed",
         [](RectTransform& p) {
             if (engine::SceneObject* extra = p.Object().FindChild("extra")) p.Object().GetScene().Destroy(*extra);
         },
         true},
    };
    ASSERT_TRUE(Settled());
    for (const Change& change : changes) {
        // Read before the change, since the count may move during the call as well as in the
        // frame.
        const uint64_t before = LayoutChanges::Count();
        change.make(*panel);
        Frame();
        EXPECT_EQ(LayoutChanges::Count() != before, change.counts) << change.name;
        EXPECT_TRUE(Settled()) << change.name;
    }
}

TEST_F(LayoutChangesTest, AChangeBetweenFramesReachesTheChildrenOnTheNextFrame) {
    panel->SetSizeDelta({800, 200});
    Frame();
    EXPECT_NEAR(child->CanvasRect().w, 800, 1e-3f);
    EXPECT_NEAR(child->CanvasRect().h, 200, 1e-3f);

    // The panel now depends on the canvas, and two frames settle that, so the new design height is
    // all that is left to carry down to the child.
    panel->Stretch();
    Frame(2);
    engine::Screen::SetDesignSize(1080, 2400);  // no rectangle changed: the canvas follows the screen
    Frame();
    EXPECT_NEAR(child->CanvasRect().h, 2400, 1e-3f);
    // Screen is static state that outlives the scene, and the fixture's destructor resets Input
    // alone.
    engine::Screen::Reset();
}

TEST_F(LayoutChangesTest, AWorkingLayoutGroupIsLaidOutEveryFrameSoItsPlainSettingsApply) {
    auto& row = panel->Object().AddComponent<engine::ui::HorizontalLayoutGroup>();
    RectTransform& second = Box("second", {}, {50, 50}, &panel->Object());
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    child->SetSizeDelta({50, 50});
    Frame(3);
    // Adding 30 to this gap later relies on the spacing having started at 0.
    const float gapBefore = second.CanvasRect().x - child->CanvasRect().x;
    row.spacing = 30;  // a plain field: no rectangle changed
    Frame();
    EXPECT_NEAR(second.CanvasRect().x - child->CanvasRect().x, gapBefore + 30, 1e-3f);
}
