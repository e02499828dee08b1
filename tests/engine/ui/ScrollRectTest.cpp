/*
 * Drags, taps and moves a wide strip inside a smaller view and checks where the strip ends up. The
 * pointer is driven through the event system one frame at a time, and the result is read from the
 * content's anchored position, which is 0 with the left edges aligned and negative as the strip
 * moves left. Drag callbacks are logged in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace {
class ScrollRectTest : public UiFixture {
protected:
    // A 400 x 200 view centred on the canvas holding a 2000 x 200 strip anchored at its left edge.
    void SetUp() override {
        RectTransform& view = Box("view", {}, {400, 200});
        view.Object().AddComponent<engine::ui::RectMask2D>();
        content = &Box("content", {}, {2000, 200}, &view.Object());
        // Anchor and pivot share the left edge, so x = 0 means that the strip's start meets the
        // view's.
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        scroll = &view.Object().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->onBeginDrag.AddListener([this](engine::ui::PointerEventData&) { log.push_back("begin"); });
        scroll->onEndDrag.AddListener([this](engine::ui::PointerEventData&) { log.push_back("end"); });
    }
    // Presses at the view's centre and moves in equal steps, one a frame, then releases where the
    // last step ended: -300 in 4 steps visits -75, -150, -225 and -300.
    void DragBy(float dx, int steps = 4) {
        Vec2 start{540, 960};
        Down(start);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Move(start + Vec2{dx * i / steps, 0});
            Frame();
        }
        Up(start + Vec2{dx, 0});
        Frame();
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongItsAxisOnly) {
    // Without this the strip would glide on after the release and the distance would not match the
    // drag.
    scroll->inertia = false;
    DragBy(-300);
    EXPECT_NEAR(content->AnchoredPosition().x, -300, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
    scroll->inertia = false;
    DragBy(300);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3f);
    DragBy(-5000, 10);
    // The far limit is the view's width less the strip's: 400 - 2000 = -1600.
    EXPECT_NEAR(content->AnchoredPosition().x, -1600, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaKeepsItGlidingAfterReleaseThenStops) {
    DragBy(-300);
    float released = content->AnchoredPosition().x;
    EXPECT_LT(scroll->Velocity().x, 0);
    Frame(10);
    float later = content->AnchoredPosition().x;
    EXPECT_LT(later, released);
    // Ten seconds of frames; the speed must reach exactly 0 and not just become small.
    Frame(600);
    EXPECT_EQ(scroll->Velocity().x, 0);
}

TEST_F(ScrollRectTest, AButtonOnTheStripClicksOnATapButNotOnADrag) {
    int clicks = 0;
    RectTransform& card = Box("card", {200, 0}, {200, 200}, &content->Object());
    card.SetAnchors({0, 0.5f}, {0, 0.5f});
    // The view's left edge is at 540 - 200 = 340, so the card's centre is at 540, right where
    // DragBy() presses. The drag therefore starts on the button.
    card.SetAnchoredPosition({200, 0});
    card.Object().AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });
    Tap({540 - 200 + 200, 960});
    EXPECT_EQ(clicks, 1);
    DragBy(-100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, MovingTheContentDirectlyIsPickedUp) {
    engine::Vec3 p = content->Object().LocalPosition();
    // -250 lies within the allowed -1600 to 0, so clamping has no reason to alter it, and the next
    // frame must not put the old place back.
    content->Object().SetLocalPosition({p.x - 250, p.y, p.z});
    EXPECT_NEAR(content->AnchoredPosition().x, -250, 1e-3f);
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().x, -250, 1e-3f);
}
