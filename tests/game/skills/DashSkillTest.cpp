/*
 * Plays the dash skill frame by frame in a test scene and checks where the fighter ends up, whom
 * it hurts and what is put back afterwards. A test starts the dash with Ultimate and then steps
 * frames until isInDashUltimate clears. While that flag is set the fighter takes no damage and its
 * body is kinematic; the fist's collider, the particles and the player's camera change along the
 * way and must all return to their resting state.
 */
#include "engine/camera/FollowCamera2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/fighter/Punch.h"
#include "SkillFixture.h"

using game::Cat;
using game::SkillType;

namespace {

// The parameter is the end factor of the second phase, which shapes the dash's speed but must not
// move its end point.
class DashEnd : public SkillFixture, public ::testing::WithParamInterface<float> {};

TEST_P(DashEnd, AFullDashEndsExactlyAtItsEndPointWhateverTheEasedSpeed) {
    Gm().tuning.dashAttackSecondPhaseEndFactor = GetParam();
    Cat& cat = Bot({-5, 2, 0}, SkillType::DASH, {1, 0});
    cat.Ultimate();
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDashUltimate; }));
    const engine::Vec3 end = cat.skills.Dash().DashLastPosition();
    // The dash starts at x = -5 and runs along (1, 0), so x grows by dashDistance alone and y
    // stays 2.
    EXPECT_FLOAT_EQ(end.x, -5 + Gm().tuning.dashDistance);
    EXPECT_FLOAT_EQ(end.y, 2);
    // Two further frames reveal any speed left over once the body is no longer kinematic, as the
    // fighter would then drift off the end point.
    Frames(2);
    EXPECT_NEAR(cat.Position().x, end.x, 1e-4f);
    EXPECT_NEAR(cat.Position().y, end.y, 1e-4f);
    EXPECT_TRUE(cat.vitals.canTakeDamage);
    EXPECT_FALSE(cat.rgbd->IsKinematic());
    EXPECT_FALSE(cat.skillState.isPlayingUltimate);
}

INSTANTIATE_TEST_SUITE_P(EndFactors, DashEnd, ::testing::Values(0.35f, 1.0f, 2.5f));

TEST_F(SkillFixture, ADashTowardsANearBorderStopsOnTheFirstFrameOutside) {
    const float border = Gm().tuning.max_x_position;
    // Starting half a unit inside the border makes the dash cross it long before its full
    // distance.
    Cat& cat = Bot({border - 0.5f, 0, 0}, SkillType::DASH, {1, 0});
    cat.Ultimate();
    bool aborted = false;
    while (cat.skillState.isInDashUltimate) {
        Frames(1);
        // The abort flag is cleared again by the end of the dash, so it has to be collected on
        // every frame while the dash runs.
        aborted = aborted || cat.skillState.isDashAborted;
        // If the dash never ended, this would fail the test instead of leaving the loop running
        // for ever.
        ASSERT_LT(engine::Time::Now(), 5.0);
    }
    EXPECT_TRUE(aborted);
    // The average distance covered in one frame. Since the dash stops on the first frame outside,
    // it may pass the border by no more than this step.
    const float step = Gm().tuning.dashDistance / (Gm().tuning.dashAttackFirstPhaseTime + Gm().tuning.dashAttackSecondPhaseTime) * kDt;
    EXPECT_GT(cat.Position().x, border);
    EXPECT_LE(cat.Position().x, border + step + 1e-3f);
    EXPECT_FALSE(cat.skillState.isDashAborted);
    EXPECT_TRUE(cat.vitals.canTakeDamage);
    EXPECT_NEAR(cat.punch.right.handBone->LocalPosition().y, cat.punch.right.handStartLocalPosition.y, 1e-4f);
    EXPECT_FALSE(cat.punch.right.handCollider->Enabled());
    EXPECT_EQ(cat.punch.right.handCollider->Radius(), cat.punch.right.handColliderDefaultRadius);
}

TEST_F(SkillFixture, ADashingFighterIsNeitherHurtNorPushed) {
    Cat& cat = Bot({0, 0, 0}, SkillType::DASH, {1, 0});
    Cat& rival = Bot({0, 5, 0}, SkillType::SPEED);
    cat.Ultimate();
    Frames(1);
    const float health = cat.vitals.health;
    const engine::Vec3 before = cat.Position();
    cat.TakeDamage(&rival, rival.catName, 1, 1);
    Frames(1);
    EXPECT_EQ(cat.vitals.health, health);
    EXPECT_FALSE(cat.vitals.isPlayingPushEffect);
    // The dash moves along x and the rival stands off along y, so a push would show up as a change
    // in y.
    EXPECT_NEAR(cat.Position().y, before.y, 1e-4f);
}

// One case: whether the rival is already in the right fist's hit list when the dash starts, and
// whether the dash then hurts it.
struct HitListCase {
    bool hitByLastPunch;
    bool damaged;
};

class DashHitList : public SkillFixture, public ::testing::WithParamInterface<HitListCase> {};

TEST_P(DashHitList, KeepsTheHitListOfTheLastRightPunch) {
    Cat& cat = Bot({0, 0, 0}, SkillType::DASH);
    Cat& rival = Bot({0, 4, 0}, SkillType::SPEED);
    MakeTough(rival);
    // The dash does not clear the list left by the last right punch. A rival already in it counts
    // as hit and is spared, while with an empty list the same dash does damage.
    if (GetParam().hitByLastPunch) cat.punch.right.punchScript->collidedCatList.push_back(&rival);
    const float health = rival.vitals.health;
    cat.Ultimate();
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDashUltimate; }));
    EXPECT_EQ(rival.vitals.health < health, GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(Cases, DashHitList, ::testing::Values(HitListCase{false, true}, HitListCase{true, false}));

TEST_F(SkillFixture, ThePlayersCameraTrailsDuringTheDashAndTightensAfterIt) {
    Cat& cat = Player({0, 0, 0}, SkillType::DASH, {1, 0});
    cat.Ultimate();
    ASSERT_TRUE(RunUntil([&] { return cat.f2dc->damping > 0; }));
    EXPECT_EQ(cat.f2dc->damping, Gm().tuning.dashCameraDamping);
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDashUltimate; }));
    EXPECT_GT(cat.f2dc->damping, 0);
    // Halfway through the return the damping lies strictly between zero and its full value, so it
    // fades and does not jump. The second run adds 0.1 seconds to be past the end.
    Run(Gm().tuning.dashCameraDampingReverseTime * 0.5f);
    EXPECT_GT(cat.f2dc->damping, 0);
    EXPECT_LT(cat.f2dc->damping, Gm().tuning.dashCameraDamping);
    Run(Gm().tuning.dashCameraDampingReverseTime * 0.5f + 0.1f);
    EXPECT_LE(cat.f2dc->damping, 1e-4f);
}

TEST_F(SkillFixture, TheDashRunsItsPhasesWithTheFistAndHead) {
    Cat& cat = Bot({0, 0, 0}, SkillType::DASH);
    cat.Ultimate();
    // These three are checked before any frame has run, so Ultimate itself must set them and not a
    // later update.
    EXPECT_TRUE(cat.dashParticle->ActiveSelf());
    EXPECT_FALSE(cat.vitals.canTakeDamage);
    EXPECT_TRUE(cat.rgbd->IsKinematic());
    // The fist's collider comes on only later in the dash, with a radius of its own.
    ASSERT_TRUE(RunUntil([&] { return cat.punch.right.handCollider->Enabled(); }));
    EXPECT_EQ(cat.punch.right.handCollider->Radius(), Gm().tuning.dashRightHandColliderRadius);
    EXPECT_EQ(cat.headBone->LocalEulerAngles(), engine::Vec3{});
    ASSERT_TRUE(RunUntil([&] { return !cat.skillState.isInDashUltimate; }));
    EXPECT_FALSE(cat.dashParticle->ActiveSelf());
    EXPECT_EQ(cat.punch.right.handCollider->Offset(), engine::Vec2{});
}

}  // namespace
