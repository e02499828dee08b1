// Finding a canvas by its object's name through the canvas list, not the scene tree, and the list of
// active canvases in drawing order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiFixture.h"

using engine::ui::Canvas;

// Find compares whole names, so "Ad" does not match "AdLayer", and it looks only in the scene it
// is given: neither scene sees the other's canvas. An inactive canvas is still found, unlike in
// the active list checked below.
TEST_F(UiFixture, ACanvasIsFoundByNameShownOrHiddenAndNotOnceDestroyedOrInAnotherScene) {
    Canvas& ads = Canvas::Create(scene, "AdLayer", 900);
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), &ads);
    EXPECT_EQ(Canvas::Find(scene, "Canvas"), canvas);
    EXPECT_EQ(Canvas::Find(scene, "Ad"), nullptr);
    ads.Object().SetActive(false);
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), &ads);
    {
        engine::Scene other;
        Canvas::Create(other, "Elsewhere");
        EXPECT_EQ(Canvas::Find(scene, "Elsewhere"), nullptr);
        EXPECT_EQ(Canvas::Find(other, "AdLayer"), nullptr);
    }
    scene.Destroy(ads.Object());
    // The lookup is made after the flush, so this test settles nothing about what Find returns
    // between Destroy and FlushDestroyed.
    scene.FlushDestroyed();
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), nullptr);
}

namespace {
std::vector<std::string> ActiveNames(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (Canvas* c : Canvas::ActiveCanvases(scene)) names.push_back(c->Object().Name());
    return names;
}
}  // namespace

// The active list is kept between calls: each change below is made after the list was already asked for.
TEST_F(UiFixture, TheActiveCanvasesFollowEveryChangeOfOrderAndActivityLowestOrderFirstThenCreationOrder) {
    using Names = std::vector<std::string>;
    // The fixture's own canvas is listed too, as "Canvas". It shares order 0 with A but was
    // created earlier, so it comes first in the tie.
    Canvas& a = Canvas::Create(scene, "A", 0);
    Canvas& b = Canvas::Create(scene, "B", 5);
    // The fifth step destroys C and flushes, so no step after that one may use c.
    Canvas* c = &Canvas::Create(scene, "C", -1);
    Canvas* d = nullptr;
    engine::Scene other;
    Canvas::Create(other, "Elsewhere", 3);
    struct Step {
        const char* change;
        std::function<void()> make;
        Names expected;
    };
    // The steps build on each other and must stay in this sequence. B at -2 comes before C at -1.
    // Later, at 0, it ties with "Canvas" and A and falls behind both, because creation order
    // breaks the tie, not the time the order was set.
    const Step steps[] = {
        {"made", [] {}, {"C", "Canvas", "A", "B"}},
        {"an order lowered", [&] { b.sortingOrder = -2; }, {"B", "C", "Canvas", "A"}},
        {"one hidden", [&] { a.Object().SetActive(false); }, {"B", "C", "Canvas"}},
        {"one made", [&] { d = &Canvas::Create(scene, "D", 1); }, {"B", "C", "Canvas", "D"}},
        {"one destroyed",
         [&] {
             scene.Destroy(c->Object());
             scene.FlushDestroyed();
         },
         {"B", "Canvas", "D"}},
        {"shown again", [&] { a.Object().SetActive(true); }, {"B", "Canvas", "A", "D"}},
        {"an order tied", [&] { b.sortingOrder = 0; }, {"Canvas", "A", "B", "D"}},
        {"disabled", [&] { a.SetEnabled(false); }, {"Canvas", "B", "D"}},
        {"the newest hidden", [&] { d->Object().SetActive(false); }, {"Canvas", "B"}},
    };
    for (const Step& step : steps) {
        step.make();
        EXPECT_EQ(ActiveNames(scene), step.expected) << step.change;
        // Asking twice with no change in between checks that the kept list is handed back
        // unaltered.
        EXPECT_EQ(ActiveNames(scene), step.expected) << step.change << ", asked again";
    }
    EXPECT_EQ(ActiveNames(other), Names{"Elsewhere"});
    // Asking about the other scene in between must not replace or mix into the list kept for this
    // one.
    EXPECT_EQ(ActiveNames(scene), (Names{"Canvas", "B"})) << "after the other scene's";
}
