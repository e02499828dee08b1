/*
 * Checks how a rectangle's anchors, pivot, anchored position and size, together with object scale
 * and rotation, turn into a place on the canvas, and how that place is used for hit tests. Along
 * each axis the size is the anchor span times the parent's size plus the size delta. Many tests
 * read the result straight after a setter, with no frame between, so the getters themselves must
 * be up to date. Unless a test sets anchors, a box hangs from its parent's centre, which on the
 * 1080 x 1920 canvas is (540, 960).
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::RectTransform;

namespace {
class RectTransformTest : public UiFixture {};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
}  // namespace

TEST_F(RectTransformTest, CanvasCoversTheDesignAreaWithOriginBottomLeft) {
    Frame();
    engine::Rect r = canvas->GetRectTransform().CanvasRect();
    EXPECT_EQ(r, (engine::Rect{0, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(canvas->Width(), 1080);
    EXPECT_FLOAT_EQ(canvas->Height(), 1920);
}

struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    engine::Rect expected;  // canvas rect
};

// Worked from the table: the top-right box ends at 1080 - 30 = 1050, so its left edge is 1050 -
// 100 = 950. The stretched one spans the canvas less its delta, 1080 - 80 = 1000, which leaves 40
// on either side.
TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRect) {
    const PlacementCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 100}, {950, 1780, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -100}, {40, 50, 1000, 1820}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300}, {0, 0, 1080, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of earlier cases stay on the canvas; as siblings under plain anchors they do not
        // affect this one.
        RectTransform& r = Box(c.name, {}, {100, 100});
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        engine::Rect got = r.CanvasRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.w, c.expected.w, 1e-3f);
        EXPECT_NEAR(got.h, c.expected.h, 1e-3f);
        // Reading the position back must give what was set, whatever the anchors and pivot.
        ExpectNear(r.AnchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, ChildrenArePlacedInTheirParentsRect) {
    RectTransform& panel = Box("panel", {}, {400, 400});
    panel.SetAnchors({0, 0}, {0, 0});
    panel.SetPivot({0, 0});
    panel.SetAnchoredPosition({100, 100});
    RectTransform& child = Box("child", {}, {50, 50}, &panel.Object());
    // The panel covers 100 to 500 on both axes, so the child's top-right corner lies at 500 and
    // its bottom-left at 500 - 50 = 450.
    child.SetAnchors({1, 1}, {1, 1});
    child.SetPivot({1, 1});
    EXPECT_EQ(child.CanvasRect(), (engine::Rect{450, 450, 50, 50}));
}

TEST_F(RectTransformTest, ScaleOfTheObjectAndItsParentsScalesAroundThePivot) {
    RectTransform& panel = Box("panel", {}, {400, 400});
    RectTransform& button = Box("button", {100, 0}, {100, 100}, &panel.Object());
    panel.Object().SetLocalScale(2);
    // The button's own scale changes its size but not its offset, because it scales around its
    // centred pivot.
    button.Object().SetLocalScale(0.5f);
    // The button's centre sits 100 units right of the panel centre, doubled by the panel's scale.
    engine::Rect r = button.CanvasRect();
    EXPECT_NEAR(r.Center().x, 540 + 200, 1e-3f);
    EXPECT_NEAR(r.Center().y, 960, 1e-3f);
    EXPECT_NEAR(r.w, 100, 1e-3f);  // 100 x 2 x 0.5
}

TEST_F(RectTransformTest, HitTestingFollowsAnchorsPivotsAndScale) {
    RectTransform& r = Box("b", {}, {200, 100});
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({100, 100});
    r.Object().SetLocalScale(1.5f);  // grows to 300 x 150 from the bottom-left pivot
    struct Probe {
        Vec2 p;
        bool inside;
    };
    // The scaled box covers x 100 to 400 and y 100 to 250. The probes sit one unit inside two
    // opposite corners, then one unit beyond the right, top and left edges.
    const Probe probes[] = {{{101, 101}, true}, {{399, 249}, true}, {{401, 200}, false},
                            {{250, 251}, false}, {{99, 150}, false}};
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.p.x << "," << probe.p.y);
        EXPECT_EQ(r.ContainsCanvasPoint(probe.p), probe.inside);
    }
}

TEST_F(RectTransformTest, RotationTurnsTheHitArea) {
    RectTransform& r = Box("bar", {}, {400, 40});
    // Turned by a quarter, the bar reaches 200 up and down but only 20 sideways. A point 150 above
    // the centre is now inside and one 150 to the right is outside, the reverse of the unturned
    // bar.
    r.Object().SetLocalRotation(90);
    EXPECT_TRUE(r.ContainsCanvasPoint({540, 960 + 150}));
    EXPECT_FALSE(r.ContainsCanvasPoint({540 + 150, 960}));
}

TEST_F(RectTransformTest, MovingTheObjectDirectlyBecomesTheAnchoredPosition) {
    RectTransform& r = Box("moved", {10, 10}, {100, 100});
    engine::Vec3 local = r.Object().LocalPosition();
    // With anchors and pivot unchanged, a shift of the local position is the same shift of the
    // anchored one: 10 + 25 = 35 and 10 - 5 = 5.
    r.Object().SetLocalPosition({local.x + 25, local.y - 5, 0});
    ExpectNear(r.AnchoredPosition(), {35, 5});
}

TEST_F(RectTransformTest, AnchoredPositionIsKeptWhenTheParentResizes) {
    RectTransform& panel = Box("panel", {}, {400, 400});
    RectTransform& child = Box("child", {20, -20}, {50, 50}, &panel.Object());
    child.SetAnchors({0, 1}, {0, 1});
    child.SetAnchoredPosition({20, -20});
    // The panel grows around its centre, so its left edge moves from 340 to 140. The child's
    // centre stays 20 from that edge, at 160, and its own left edge is 160 - 25 = 135.
    panel.SetSizeDelta({800, 400});
    Frame();
    ExpectNear(child.AnchoredPosition(), {20, -20});
    EXPECT_NEAR(child.CanvasRect().x, 540 - 400 + 20 - 25, 1e-3f);
}

TEST_F(RectTransformTest, SetSizeWorksUnderStretchedAnchors) {
    RectTransform& r = Box("s", {}, {0, 0});
    r.SetAnchors({0, 0}, {1, 0});
    // SetSize takes the final size and solves for the delta. The horizontal anchors span 1080,
    // giving 500 - 1080 = -580; the vertical ones coincide, so the delta is the height itself.
    r.SetSize({500, 80});
    ExpectNear(r.Size(), {500, 80});
    ExpectNear(r.SizeDelta(), {500 - 1080, 80});
}

TEST_F(RectTransformTest, TheCanvasScalerScalesByReferenceWidth) {
    auto* scaler = canvas->Object().GetComponent<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, (Vec2{1080, 1920}));
    EXPECT_FLOAT_EQ(scaler->ScaleFactor(), 1);
    // Twice the reference resolution in output pixels, so one canvas unit is two pixels and 30
    // units are 60.
    engine::Screen::SetOutput(2160, 3840);
    EXPECT_FLOAT_EQ(scaler->ScaleFactor(), 2);
    EXPECT_FLOAT_EQ(scaler->ToPixels(30), 60);
    engine::Screen::Reset();
}

// A rectangle keeps its size, its place and its canvas between changes: every change below is made after
// they were read, and each reaches the rectangles two levels down.
TEST_F(RectTransformTest, SizesPlacesAndCanvasesFollowEveryChangeAboveThemAfterTheyWereRead) {
    // A chain of panel, middle and leaf, with `other` apart from it as a new parent to move to.
    struct Tree {
        RectTransform* panel;
        RectTransform* middle;
        RectTransform* leaf;
        RectTransform* other;
    };
    // `make` gets the scene as well, since one case has to create a canvas.
    struct Case {
        const char* change;
        std::function<void(Tree&, engine::Scene&)> make;
        Vec2 leafSize;
        Vec2 leafCentre;  // in canvas units
        bool onSecondCanvas;
    };
    // The leaf starts at 400 - 100 - 50 = 250. Half-width anchors give the middle one 200 - 100 =
    // 100 and the leaf 50, centred on 340 to 540, at 440. With the pivot at the corner, the
    // panel's bottom-left goes to (540, 960) and its centre 200 further each way. Under `other`,
    // 200 x 100, the leaf alone gets 150 x 50.
    const Case cases[] = {
        {"nothing", [](Tree&, engine::Scene&) {}, {250, 250}, {540, 960}, false},
        {"the top rectangle grows", [](Tree& t, engine::Scene&) { t.panel->SetSizeDelta({600, 400}); },
         {450, 250}, {540, 960}, false},
        {"the middle one's anchors", [](Tree& t, engine::Scene&) { t.middle->SetAnchors({0, 0}, {0.5f, 1}); },
         {50, 250}, {440, 960}, false},
        {"the top one's pivot", [](Tree& t, engine::Scene&) { t.panel->SetPivot({0, 0}); },
         {250, 250}, {740, 1160}, false},
        {"the leaf moved to another parent",
         [](Tree& t, engine::Scene&) { t.leaf->Object().SetParent(&t.other->Object(), false); },
         {150, 50}, {100, 100}, false},
        {"the middle one moved to another parent",
         [](Tree& t, engine::Scene&) {
             // Both deltas now come off 200 x 100: 100 - 100 - 50 = -50, so the negative height is
             // kept and not clamped to 0.
             t.middle->Object().SetParent(&t.other->Object(), false);
             engine::ui::LayoutChanges::NoteShown();  // as whoever moves a shown UI object does
         },
         {50, -50}, {100, 100}, false},
        {"the tree moved to another canvas",
         [](Tree& t, engine::Scene& scene) {
             // The second canvas covers the same design area, so size and centre stay as they were
             // and the root canvas is what shows the move.
             auto& second = engine::ui::Canvas::Create(scene, "Second", 1);
             t.panel->Object().SetParent(&second.Object(), false);
             engine::ui::LayoutChanges::NoteShown();
         },
         {250, 250}, {540, 960}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Tree t;
        t.panel = &Box("panel", {}, {400, 400});
        t.middle = &Box("middle", {}, {}, &t.panel->Object());
        t.middle->Stretch();
        t.middle->SetSizeDelta({-100, -100});
        t.leaf = &Box("leaf", {}, {}, &t.middle->Object());
        t.leaf->Stretch();
        t.leaf->SetSizeDelta({-50, -50});
        t.other = &Box("other", {}, {200, 100});
        t.other->SetAnchors({0, 0}, {0, 0});
        t.other->SetAnchoredPosition({100, 100});
        // Laying out and reading the whole chain before the change matters: without it the later
        // reads would be first-time results and would not show that kept values are renewed.
        Frame();
        ExpectNear(t.leaf->Size(), {250, 250});
        ExpectNear(t.leaf->CanvasRect().Center(), {540, 960});
        ASSERT_EQ(t.leaf->RootCanvas(), canvas);
        c.make(t, scene);
        Frame();
        ExpectNear(t.leaf->Size(), c.leafSize);
        ExpectNear(t.leaf->CanvasRect().Center(), c.leafCentre);
        EXPECT_EQ(t.leaf->RootCanvas() != canvas, c.onSecondCanvas);
        EXPECT_EQ(t.leaf->RootCanvas()->Object().Name(), c.onSecondCanvas ? "Second" : "Canvas");
        // The leaf or the middle one may sit under `other` by now, so both trees go. The flush
        // carries out the destruction before the next case builds objects with the same names.
        scene.Destroy(t.panel->Object());
        scene.Destroy(t.other->Object());
        scene.FlushDestroyed();
    }
}
