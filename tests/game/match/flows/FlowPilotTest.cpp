// The menu pilot closes the adverts over the game by tapping their close buttons through the UI, and keeps
// up with adverts that come and go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/match/flows/FlowPilot.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

// A bare scene with input, UI events, an ad layer and a pilot, without the match. Taps therefore
// travel the real way, from the pilot through the input and event systems to the button, and the
// tests judge the pilot by the click counters alone.
class FlowPilotTest : public ::testing::Test {
protected:
    FlowPilotTest() {
        // Time, input and screen are static and outlive a test, so each test begins by clearing
        // what an earlier one left.
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::Reset();
        scene.AddSystem<engine::InputSystem>();
        scene.AddSystem<engine::ui::EventSystem>(scene);
        layer = &engine::ui::Canvas::Create(scene, "DesktopAdLayer", 900).Object();
        auto& pilotObject = scene.CreateObject("Pilot");
        // A short interval between decisions, so that half a second of frames gives the pilot
        // several chances to act.
        pilotObject.AddComponent<game::FlowPilot>().thinkSeconds = 0.1f;
    }
    ~FlowPilotTest() override {
        engine::Input::Reset();
        engine::Time::Reset();
    }

    // An advert of this name with a close button at `at` (canvas units) that counts its clicks in `clicks`.
    SceneObject& Advert(const std::string& name, Vec2 at, int& clicks) {
        // Created inactive and switched on when the button is complete, so the advert is not
        // active half built.
        SceneObject& ad = scene.CreateObject(name, layer, false);
        ad.AddComponent<engine::ui::RectTransform>().Stretch();
        CloseButton(ad, at, clicks);
        ad.SetActive(true);
        return ad;
    }
    // The advert's frame with its close button at `at` (canvas units), counting its clicks in `clicks`.
    SceneObject& CloseButton(SceneObject& ad, Vec2 at, int& clicks) {
        SceneObject& frame = scene.CreateObject("Frame", &ad);
        frame.AddComponent<engine::ui::RectTransform>().Stretch();
        SceneObject& close = scene.CreateObject("Close", &frame);
        auto& rect = close.AddComponent<engine::ui::RectTransform>();
        // Both anchors sit on the same corner, so the anchored position is a plain offset from it
        // and the size delta is the button's full size.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({80, 80});
        rect.SetAnchoredPosition(at);
        close.AddComponent<engine::ui::Image>();
        // The counter is held by reference, so it has to live as long as the scene is still being
        // ticked.
        close.AddComponent<engine::ui::Button>().onClick.AddListener([&clicks] { ++clicks; });
        return frame;
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) scene.Tick(1.0f / 60);
    }

    engine::Scene scene;
    SceneObject* layer = nullptr;
};

}  // namespace

TEST_F(FlowPilotTest, ClosesEachAdvertShownEvenWhenItReplacesOneAlreadyClosedAndLeavesHiddenOnesAlone) {
    int first = 0, second = 0, third = 0, card = 0;
    SceneObject& interstitial = Advert("Interstitial", {200, 300}, first);
    Seconds(0.5f);
    // At least one and not exactly one: the test button does not hide its advert, so the pilot may
    // tap it again.
    EXPECT_GE(first, 1) << "the shown advert's close button is tapped";

    scene.Destroy(*interstitial.FindChild("Frame"));
    Seconds(0.1f);
    // Taken after the old frame is gone and a few frames have run, so a tap already under way is
    // not mistaken for a late one.
    const int firstBefore = first;
    CloseButton(interstitial, {600, 700}, second);
    Seconds(0.5f);
    EXPECT_GE(second, 1) << "the advert's new close button, at its own place";
    EXPECT_EQ(first, firstBefore);

    scene.Destroy(interstitial);
    Seconds(0.1f);
    const int secondBefore = second;
    // Same name as the destroyed advert but a new object in a new place, so a pilot holding on to
    // the old object or position would miss it.
    SceneObject& next = Advert("Interstitial", {800, 1500}, third);
    Seconds(0.5f);
    EXPECT_GE(third, 1) << "a new advert's close button";
    EXPECT_EQ(second, secondBefore);

    next.SetActive(false);
    const int thirdBefore = third;
    SceneObject& patch = Advert("PatchCard", {500, 900}, card);
    // Hidden before a single frame has run, so the pilot has had no chance to tap it while it was
    // briefly active.
    patch.SetActive(false);
    Seconds(0.5f);
    EXPECT_EQ(third, thirdBefore) << "a hidden advert is left alone";
    EXPECT_EQ(card, 0);
    patch.SetActive(true);
    Seconds(0.5f);
    EXPECT_GE(card, 1) << "and closed once it is shown";
    EXPECT_EQ(third, thirdBefore);
}
