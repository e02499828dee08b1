/*
 * Checks that a press recolours the slots of a skeleton button and scales its object. The fixture
 * builds a button with a child holding a SkeletonGraphic, which has no skeleton until a test calls
 * Build. Tests can therefore press before or after the skeleton exists, and then compare slot
 * colours and scale once frames have run. The object starts at scale 1.5, so going back to the
 * first scale can be told from going back to 1.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/Slot.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/ClickedSkeletonButtonAnim.h"

using engine::Color;
using game::ClickedSkeletonButtonAnim;

namespace {
// The label slot is not part of the button's colour set; it is there to show that other slots keep
// their colour.
constexpr const char* kPlayButton = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "play_button_b0", "bone": "root"}, {"name": "play_button_b1", "bone": "root"},
            {"name": "play_button_bside", "bone": "root"}, {"name": "play_button_bside2", "bone": "root"},
            {"name": "play_button_top", "bone": "root"}, {"name": "label", "bone": "root"}]
})";

const Color kNormalBack{0.1f, 0.2f, 0.3f, 1}, kNormalFront{0.9f, 0.8f, 0.7f, 1};
const Color kPressedBack{0.5f, 0, 0, 1}, kPressedFront{0, 0.5f, 0, 1};

class ClickedSkeletonButtonAnimTest : public UiFixture {
protected:
    ClickedSkeletonButtonAnimTest() {
        data = engine::SkeletonData::Parse(kPlayButton, "play_button_test");
        auto& button = Box("PlayButton", {}, {400, 200}, nullptr, false);
        // Kept inactive until the child, the colours and the 1.5 scale are all set, because the
        // component takes its skeleton and firstScale from what it finds when it starts.
        button.Object().SetActive(false);
        engine::SceneObject& art = scene.CreateObject("Art", &button.Object(), true);
        art.AddComponent<engine::ui::RectTransform>().SetSizeDelta({400, 200});
        skeleton = &art.AddComponent<engine::SkeletonGraphic>();  // no data yet: no skeleton
        anim = &button.Object().AddComponent<ClickedSkeletonButtonAnim>();
        anim->scaleFactor = 0.9f;
        anim->normalBackColor = kNormalBack;
        anim->normalFrontColor = kNormalFront;
        anim->pressedBackColor = kPressedBack;
        anim->pressedFrontColor = kPressedFront;
        button.Object().SetLocalScale(1.5f);
        button.Object().SetActive(true);
        object = &button.Object();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void Build() { ASSERT_TRUE(skeleton->Initialize(data)); }
    Color SlotColor(const char* name) { return skeleton->FindSlot(name)->color; }
    // The top slot takes the front colour and the four slots beneath it in the list take the back
    // colour.
    void ExpectColours(Color front, Color back) {
        EXPECT_EQ(SlotColor("play_button_top"), front);
        for (const char* s : {"play_button_bside2", "play_button_bside", "play_button_b1", "play_button_b0"})
            EXPECT_EQ(SlotColor(s), back) << s;
        EXPECT_EQ(SlotColor("label"), Color::White());
    }

    std::shared_ptr<const engine::SkeletonData> data;
    engine::SkeletonGraphic* skeleton = nullptr;
    ClickedSkeletonButtonAnim* anim = nullptr;
    engine::SceneObject* object = nullptr;
};
}  // namespace

// No frame runs first, so both fields must be filled by activation alone.
TEST_F(ClickedSkeletonButtonAnimTest, FindsItsSkeletonAndFirstScaleOnCreation) {
    EXPECT_EQ(anim->buttonSkeleton, skeleton);
    EXPECT_EQ(anim->firstScale, (engine::Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(ClickedSkeletonButtonAnimTest, ColoursTheNormalSetOnceTheSkeletonExists) {
    // With no skeleton to search, the slot pointers stay null over several frames and the search
    // must go on until Build.
    Frame(3);
    EXPECT_EQ(anim->playButtonB0, nullptr);
    Build();
    Frame();
    ASSERT_NE(anim->playButtonB0, nullptr);
    ExpectColours(kNormalFront, kNormalBack);
}

TEST_F(ClickedSkeletonButtonAnimTest, PressRecoloursAndScalesReleaseRestoresTheFirstScale) {
    Build();
    Frame();
    Down({540, 960});
    Frame();
    ExpectColours(kPressedFront, kPressedBack);
    // 1.5 * 0.9 = 1.35.
    EXPECT_NEAR(object->LocalScale().x, 1.35f, 1e-5f);
    EXPECT_TRUE(anim->clicked);
    Up({540, 960});
    Frame();
    ExpectColours(kNormalFront, kNormalBack);
    EXPECT_EQ(object->LocalScale(), anim->firstScale);
    EXPECT_FALSE(anim->clicked);
}

TEST_F(ClickedSkeletonButtonAnimTest, PressedBeforeTheSkeletonIsReadyStillColoursOnceFound) {
    Down({540, 960});
    Frame();
    EXPECT_NEAR(object->LocalScale().x, 1.35f, 1e-5f);
    Build();
    // The press came before the slots existed, so the pressed colours have to be applied when they
    // are found, without another pointer event.
    Frame(2);
    ExpectColours(kPressedFront, kPressedBack);
}

TEST_F(ClickedSkeletonButtonAnimTest, SlidingOffShowsNormalAndBackOnShowsPressed) {
    Build();
    Frame();
    Down({540, 960});
    Frame();
    Move({540, 1500});
    Frame();
    ExpectColours(kNormalFront, kNormalBack);
    EXPECT_EQ(object->LocalScale(), anim->firstScale);
    Move({540, 960});
    Frame();
    ExpectColours(kPressedFront, kPressedBack);
    EXPECT_NEAR(object->LocalScale().x, 1.35f, 1e-5f);
}
