// A fighter's skeleton runs only while the camera can see it: off screen it is put away (no track,
// switched off, the head bob still), on screen it plays the run animation, and the answer is the one
// the skeleton's world bounds give, right up to the view's edges, for any size and heading.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/ai/Brain.h"
#include "game/fighter/FighterFixture.h"
#include "game/fighter/LoopAnimator.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Cat;

class FighterOnScreenTest : public FighterFixture {
protected:
    engine::Camera& AddCamera() {
        engine::SceneObject& o = Scene().CreateObject("Main Camera", nullptr, false);
        o.SetTag("MainCamera");
        auto& camera = o.AddComponent<engine::Camera>();
        camera.orthographicSize = 9;
        o.SetActive(true);
        return camera;
    }
    // A bot that stands where it is put (no brain steering it).
    Cat& StillBot(float size, float heading) {
        Cat& bot = AddBot({0, 0, 0});
        bot.brain->SetEnabled(false);
        bot.vitals.bodySize = size;
        bot.UpdateBody();
        bot.Object().SetRotation(heading);
        return bot;
    }
    static const char* Track(engine::SkeletonAnimation& skeleton) {
        engine::TrackEntry* entry = skeleton.State().GetCurrent(0);
        return entry ? entry->AnimationName().c_str() : "";
    }
};

TEST_F(FighterOnScreenTest, TheSkeletonRunsExactlyWhileItsBoundsMeetTheView) {
    const engine::Camera& camera = AddCamera();
    struct Row {
        float size, heading;
    };
    // Gaps between the skeleton's bounds and the view's edge, in world units (negative: overlapping).
    const float gaps[] = {-0.5f, -0.02f, 0.02f, 0.5f, 6, 60, -0.02f};
    const Vec2 sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Row& row : {Row{1, 0}, Row{3.2f, 37}, Row{1.6f, 200}}) {
        Cat& bot = StillBot(row.size, row.heading);
        Step(2);
        engine::SkeletonAnimation& skeleton = *bot.headAnimation;
        for (Vec2 side : sides)
            for (float gap : gaps) {
                // Moves the bot so that its bounds stand `gap` beyond the view's edge on this side.
                const engine::Rect view = camera.ViewRect(), bounds = skeleton.WorldBounds();
                const float now = side.x > 0   ? bounds.x - (view.x + view.w)
                                  : side.x < 0 ? view.x - (bounds.x + bounds.w)
                                  : side.y > 0 ? bounds.y - (view.y + view.h)
                                               : view.y - (bounds.y + bounds.h);
                bot.Object().SetPosition(bot.Position() + Vec3{side.x, side.y, 0} * (gap - now));
                const bool seen = skeleton.WorldBounds().Overlaps(camera.ViewRect());
                Step();
                const std::string where = "size " + std::to_string(row.size) + " side " + std::to_string(side.x) +
                                          "," + std::to_string(side.y) + " gap " + std::to_string(gap);
                EXPECT_EQ(skeleton.Enabled(), seen) << where;
                EXPECT_STREQ(Track(skeleton), seen ? "run" : "") << where;
                EXPECT_EQ(bot.headScaleAnimator->Enabled(), seen) << where;
            }
        bot.Object().SetActive(false);
    }
}

// A fighter whose skeleton is put away may grow, shrink or have its body shifted while it stays away:
// the answer still follows the skeleton's bounds as they stand after the change.
TEST_F(FighterOnScreenTest, APutAwaySkeletonThatGrowsOrShiftsIsSeenOnceItsBoundsMeetTheView) {
    const engine::Camera& camera = AddCamera();
    struct Change {
        const char* what;
        float scale;
        Vec3 offset;
    };
    const Change changes[] = {{"grows", 2.5f, {}}, {"shrinks", 0.6f, {}}, {"shifts towards the view", 1, {-1.5f, 0, 0}},
                              {"shifts away", 1, {1.5f, 0, 0}}, {"stays", 1, {}}};
    for (const Change& change : changes)
        for (float gap : {0.05f, 0.4f, 1.2f, 4.0f}) {
            Cat& bot = StillBot(1.4f, 0);
            Step(2);
            engine::SkeletonAnimation& skeleton = *bot.headAnimation;
            const engine::Rect view = camera.ViewRect(), bounds = skeleton.WorldBounds();
            bot.Object().SetPosition(bot.Position() + Vec3{gap - (bounds.x - (view.x + view.w)), 0, 0});
            Step(2);
            ASSERT_FALSE(skeleton.Enabled()) << change.what << " gap " << gap;
            bot.body->SetLocalScale(bot.body->LocalScale().x * change.scale);
            bot.body->SetLocalPosition(bot.body->LocalPosition() + change.offset);
            for (int frame = 0; frame < 3; ++frame) {
                const bool seen = skeleton.WorldBounds().Overlaps(camera.ViewRect());
                Step();
                EXPECT_EQ(skeleton.Enabled(), seen) << change.what << " gap " << gap << " frame " << frame;
            }
            bot.Object().SetActive(false);
        }
}

}  // namespace
