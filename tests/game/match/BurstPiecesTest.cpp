// A knock-out bursts the fighter into pieces that fly apart along the killer's motion and come to rest,
// in the real match scene; pieces flung across the arena's border stop just beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EventBus.h"
#include "engine/physics/RigidBody2D.h"
#include "game/ai/Brain.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/Piece.h"
#include "game/match/RunningMatchFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class BurstPiecesTest : public RunningMatchFixture {
protected:
    // One piece of a burst, followed while it stays in play (not eaten or recycled).
    struct Flight {
        game::Piece* piece;
        Vec3 start;
        Vec2 push;  // the way it was flung (zero: not flung)
        int bornFrame = 0;
        float farthest = 0;
        bool gone = false;
        int goneFrame = -1;
        int restFrame = -1;  // the first frame it lay at rest after leaving its start
        Vec3 restedAt{};
        bool movedAfterRest = false;
        float age = 0;
    };

    // Follows the pieces of every knock-out from now on.
    void WatchKnockOuts() {
        knockOuts_ = Scene().Events().Subscribe<game::KnockedOut>([this](const game::KnockedOut& e) {
            const Vec2 motion = e.attacker && e.attacker->rgbd ? e.attacker->rgbd->Velocity().Normalized() : Vec2{};
            const std::vector<engine::SceneObject*>& pieces = e.victim->burst.pieceList;
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (!pieces[i]) continue;
                const float degree = static_cast<float>(i) * e.victim->burst.baseDegree * (i % 2 == 0 ? 1.0f : -1.0f);
                flights_.push_back(
                    {pieces[i]->GetComponent<game::Piece>(), pieces[i]->Position(), motion.Rotated(degree), frame_});
            }
        });
    }
    void Frame() {
        Frames(1);
        ++frame_;
        for (Flight& f : flights_) {
            // Eaten or recycled: gone from play, even if the pool has already put it back elsewhere.
            const float age = f.piece->Age();
            if (!f.gone && (!f.piece->Object().ActiveSelf() || age < f.age)) {
                f.gone = true;
                f.goneFrame = frame_;
            }
            f.age = age;
            if (f.gone) continue;
            const Vec3 at = f.piece->Object().Position();
            f.farthest = std::max(f.farthest, Vec3::Distance(at, f.start));
            const bool still = !f.piece->IsMoving() && f.piece->rgbd->Velocity() == Vec2{} &&
                               f.piece->rgbd->BodyType() == engine::RigidBody2D::Type::Static;
            if (f.restFrame < 0 && still && f.farthest > 0) {
                f.restFrame = frame_;
                f.restedAt = at;
            }
            if (f.restFrame >= 0 && !(at == f.restedAt)) f.movedAfterRest = true;
        }
    }
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Frame();
    }

    // Stops every fighter where it stands: only the burst moves things.
    void StillMatch() {
        Hold({});
        for (game::Cat* cat : gm->cats) {
            if (cat->brain) cat->brain->SetEnabled(false);
            if (cat->rgbd) cat->rgbd->SetVelocity({});
        }
    }
    // Knocks `victim` out at `where` (a score worth eight pieces) by a killer standing far off and
    // moving along `motion`.
    void KnockOut(game::Cat& victim, game::Cat& killer, Vec3 where, Vec2 motion) {
        victim.Object().SetPosition(where);
        victim.progress.score = 4000;
        victim.vitals.health = 0.1f;
        killer.rgbd->SetVelocity(motion);
        victim.TakeDamage(&killer, killer.catName, 1, 1);
        killer.rgbd->SetVelocity({});
    }
    // Two bots far from the player and from each other.
    std::pair<game::Cat*, game::Cat*> TwoBots() {
        std::vector<game::Cat*> bots;
        for (game::Cat* cat : gm->cats)
            if (cat != player && cat->Object().ActiveInHierarchy() && !cat->vitals.isDead) bots.push_back(cat);
        return {bots.at(0), bots.at(1)};
    }

    engine::Subscription knockOuts_;
    std::vector<Flight> flights_;
    int frame_ = 0;
};

// In a match played by the bots, the pieces of a knock-out by a moving killer that are not eaten at once
// leave the spot where the fighter fell, and then lie still where they came to rest.
TEST_F(BurstPiecesTest, APlayedMatchsBurstsFlyApartAndComeToRest) {
    WatchKnockOuts();
    Play(60);
    int followed = 0, flown = 0, settling = 0, rested = 0;
    for (const Flight& f : flights_) {
        const int inPlay = (f.gone ? f.goneFrame : frame_) - f.bornFrame;
        if (f.push == Vec2{} || inPlay < 30) continue;
        ++followed;
        flown += f.farthest > 1.5f;
        EXPECT_FALSE(f.movedAfterRest) << "a piece that came to rest moved on";
        if (inPlay < 180) continue;
        ++settling;
        rested += f.restFrame >= 0;
    }
    ASSERT_GT(followed, 0) << "no knock-out by a moving killer left pieces in play in this match";
    EXPECT_EQ(flown, followed) << flown << " of " << followed << " flung pieces flew";
    EXPECT_EQ(rested, settling) << "pieces in play for three seconds are lying still by then";
}

// Eight pieces flung from the middle of the arena fly along the killer's motion, each at its angle, some
// units far, and are all lying still (static, no speed) within a few seconds.
TEST_F(BurstPiecesTest, AnOpenFieldBurstFansOutAlongTheKillersMotionAndSettles) {
    StillMatch();
    WatchKnockOuts();
    auto [victim, killer] = TwoBots();
    const Vec3 where{(gm->tuning.min_x_position + gm->tuning.max_x_position) / 2,
                     (gm->tuning.min_y_position + gm->tuning.max_y_position) / 2, 0};
    player->Object().SetPosition(where + Vec3{0, 30, 0});
    killer->Object().SetPosition(where + Vec3{-30, 0, 0});
    KnockOut(*victim, *killer, where, {3, 4});
    ASSERT_EQ(flights_.size(), 8u);
    Play(0.5f);
    for (size_t i = 0; i < flights_.size(); ++i) {
        const Flight& f = flights_[i];
        ASSERT_FALSE(f.gone) << "piece " << i;
        const Vec3 way = f.piece->Object().Position() - f.start;
        EXPECT_GT(f.farthest, 2) << "piece " << i;
        EXPECT_GT(Vec2::Dot(way.xy().Normalized(), f.push), std::cos(5 * engine::kPi / 180)) << "piece " << i;
    }
    Play(3);
    for (size_t i = 0; i < flights_.size(); ++i) {
        const Flight& f = flights_[i];
        EXPECT_GE(f.restFrame, 0) << "piece " << i << " still moving";
        EXPECT_FALSE(f.movedAfterRest) << "piece " << i;
        EXPECT_LT(f.farthest, 8) << "piece " << i;
    }
}

// A burst at the border, flung outwards: every piece crosses the bound and stops just beyond it.
TEST_F(BurstPiecesTest, PiecesFlungAcrossTheBorderStopThere) {
    StillMatch();
    WatchKnockOuts();
    auto [victim, killer] = TwoBots();
    const float maxX = gm->tuning.max_x_position, midY = (gm->tuning.min_y_position + gm->tuning.max_y_position) / 2;
    player->Object().SetPosition({maxX - 40, midY, 0});
    killer->Object().SetPosition({maxX - 30, midY + 20, 0});
    KnockOut(*victim, *killer, {maxX - 0.6f, midY, 0}, {1, 0});
    ASSERT_EQ(flights_.size(), 8u);
    Play(3);
    for (size_t i = 0; i < flights_.size(); ++i) {
        const Flight& f = flights_[i];
        ASSERT_FALSE(f.gone) << "piece " << i;
        const float x = f.piece->Object().Position().x;
        EXPECT_GT(x, maxX) << "piece " << i << " did not reach the border";
        // It stops in the frame after it crossed: at most a frame's and a step's travel beyond.
        EXPECT_LT(x, maxX + 1) << "piece " << i << " flew on past the border";
        EXPECT_GE(f.restFrame, 0) << "piece " << i << " still moving";
        EXPECT_FALSE(f.movedAfterRest) << "piece " << i;
    }
}

}  // namespace
