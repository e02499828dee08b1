/*
 * Compares a nearest-point index with a plain walk over the same points, the walk serving as the
 * definition of a right answer. Layouts supply generators for points and queries; a grid is
 * emptied with Clear, filled with Add, then asked through Nearest with the same bound and filter
 * as WalkInOrder. The generators draw from one seeded random source, so the order of draws decides
 * the data. Further tests reuse one grid over moving points and pin the answers at the edges of
 * float arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ai/TargetGrid.h"

using engine::Random;
using engine::Vec2;
using engine::Vec3;
using game::TargetGrid;

namespace {

constexpr uint32_t kNone = TargetGrid<Vec3>::kNone;

// The answer of a walk over the list in order: a later point replaces the best only when strictly nearer.
template <class Point, class Accept>
uint32_t WalkInOrder(const std::vector<Point>& points, const std::vector<bool>& filed, Point q, float bound,
                     Accept accept) {
    // Starting from the bound makes it exclusive: a point exactly that far away fails the strict
    // comparison below.
    float best = bound;
    uint32_t bestIndex = kNone;
    for (uint32_t i = 0; i < points.size(); ++i) {
        // Points left out keep their place in the list, so the result is a list index, the same id
        // that Add receives.
        if (!filed[i]) continue;
        const float d = Point::Distance(points[i], q);
        // A NaN distance fails this test, and a tie keeps the earlier point: with indices 4 and 9
        // both 2 away, 4 is returned.
        if (d < best && accept(i)) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

float Between(float a, float b) { return Random::Range(a, b); }
// The integer range excludes its upper end, hence the + 1. Lattice(12, 2) gives 0, 2, up to 24;
// queries from Lattice(24, 1) can land between those, where x = 3 is as far from 2 as from 4.
float Lattice(int cells, float step) { return Random::Range(0, cells + 1) * step; }

// The two functions draw at the time they are called, so they must run after the seed is set for a
// case to repeat.
struct Layout {
    std::string name;
    int count;
    std::function<Vec3()> point;
    std::function<Vec3()> query;
};

std::vector<Layout> Layouts() {
    // The lambdas below that need these values capture them by copy, because they outlive this
    // call.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    return {
        {"scattered", 400, [] { return Vec3{Between(-120, 120), Between(-80, 80), 0}; },
         [] { return Vec3{Between(-150, 150), Between(-100, 100), 0}; }},
        {"lattice with equal distances", 300, [] { return Vec3{Lattice(12, 2), Lattice(12, 2), 0}; },
         [] { return Vec3{Lattice(24, 1), Lattice(24, 1), 0}; }},
        {"two far clusters", 200,
         [] {
             const float side = Random::Range(0, 2) == 0 ? -500.0f : 500.0f;
             return Vec3{side + Between(-3, 3), Between(-3, 3), 0};
         },
         [] { return Vec3{Between(-600, 600), Between(-10, 10), 0}; }},
        {"on one line", 150, [] { return Vec3{Between(0, 300), 7, 0}; },
         [] { return Vec3{Between(-20, 320), Between(5, 9), 0}; }},
        {"all on one spot", 60, [] { return Vec3{3, -4, 0}; }, [] { return Vec3{Lattice(6, 1), Lattice(6, 1), 0}; }},
        {"heights and strays", 200,
         [=] {
             // About one point in twenty has a NaN coordinate and one an infinite one. Neither can
             // be below a bound, so neither may be returned.
             const int kind = Random::Range(0, 20);
             if (kind == 0) return Vec3{nan, 1, 0};
             if (kind == 1) return Vec3{inf, 0, 0};
             return Vec3{Between(-40, 40), Between(-40, 40), Between(-2, 2)};
         },
         [=] {
             // From a NaN or infinite query no distance is finite, so even an unlimited bound must
             // give no answer.
             const int kind = Random::Range(0, 30);
             if (kind == 0) return Vec3{nan, 0, 0};
             if (kind == 1) return Vec3{-inf, 0, 0};
             return Vec3{Between(-60, 60), Between(-60, 60), 0};
         }},
        {"a single point", 1, [] { return Vec3{10, 10, 0}; }, [] { return Vec3{Between(-30, 30), Between(-30, 30), 0}; }},
    };
}

// Bounds as the callers pass them: unlimited, a cap, and exactly a point's distance (a range edge).
float BoundFor(int kind, const std::vector<Vec3>& points, Vec3 q) {
    switch (kind) {
        case 0: return std::numeric_limits<float>::infinity();
        case 1: return 100;
        // The chosen point may be hidden or never filed, and it cannot itself be the answer since
        // the bound is exclusive.
        case 2: return Vec3::Distance(points[Random::Range(0, static_cast<int>(points.size()))], q);
        default: return Between(0, 20);
    }
}

}  // namespace

TEST(TargetGridTest, AnswersAsTheWalkInOrderOnSeededLayouts) {
    // Filed after two scans, and after as many as the game's rule asks for (small layouts stay scanned).
    for (const int smallSnapshot : {0, TargetGrid<Vec3>::kSmallSnapshot}) {
        for (const Layout& layout : Layouts()) {
            for (uint64_t seed : {1u, 2u, 3u}) {
                // Seeding anew for each case lets a failure be repeated from its layout and seed
                // alone, whatever ran before.
                Random::Seed(seed);
                std::vector<Vec3> points(layout.count);
                std::vector<bool> filed(layout.count), hidden(layout.count);
                for (int i = 0; i < layout.count; ++i) {
                    points[i] = layout.point();
                    // About one point in eight is never added, which tells ids apart from
                    // positions inside the grid. Hidden points are added but refused by the
                    // filter, so the search has to go on to the next nearest.
                    filed[i] = Random::Range(0, 8) != 0;
                    hidden[i] = Random::Range(0, 6) == 0;
                }
                TargetGrid<Vec3> grid(smallSnapshot);
                grid.Clear();
                for (uint32_t i = 0; i < points.size(); ++i)
                    if (filed[i]) grid.Add(points[i], i);
                auto visible = [&](uint32_t i) { return !hidden[i]; };
                auto any = [](uint32_t) { return true; };
                for (int query = 0; query < 200; ++query) {
                    // About a quarter of the queries stand exactly on a point, giving distance
                    // zero.
                    const Vec3 q = Random::Range(0, 4) == 0 ? points[Random::Range(0, layout.count)] : layout.query();
                    const float bound = BoundFor(query % 4, points, q);
                    const std::string where = layout.name + " seed " + std::to_string(seed) + " small " +
                                              std::to_string(smallSnapshot) + " query " +
                                              std::to_string(query) + " bound " + std::to_string(bound);
                    // Both filters are asked of the same grid, so nothing remembered from the
                    // first question may change the second.
                    EXPECT_EQ(grid.Nearest(q, bound, visible), WalkInOrder(points, filed, q, bound, visible)) << where;
                    EXPECT_EQ(grid.Nearest(q, bound, any), WalkInOrder(points, filed, q, bound, any)) << where;
                }
                // With a threshold of 0 the queries above must have led to filing, unless nothing
                // was added: the single point layout can leave out its only point.
                if (smallSnapshot == 0) {
                    EXPECT_EQ(grid.Filed(), grid.Size() > 0) << layout.name;
                }
            }
        }
    }
}

TEST(TargetGridTest, PointsOnTheFloorPlaneAndMovesBetweenSnapshots) {
    Random::Seed(9);
    std::vector<Vec2> points(500);
    std::vector<bool> filed(points.size(), true);
    for (Vec2& p : points) p = {Between(-200, 200), Between(-200, 200)};
    TargetGrid<Vec2> grid;
    auto any = [](uint32_t) { return true; };
    for (int snapshot = 0; snapshot < 20; ++snapshot) {
        // Some points move a few cells away, some jump across the field, and one lands on another.
        for (int moved = 0; moved < 50; ++moved) {
            Vec2& p = points[Random::Range(0, static_cast<int>(points.size()))];
            // Jumps reach 260 while the starting field ends at 200, so the extent changes between
            // snapshots too.
            p = Random::Range(0, 2) == 0 ? p + Vec2{Between(-30, 30), Between(-30, 30)}
                                         : Vec2{Between(-260, 260), Between(-260, 260)};
        }
        // The range starts at 1 so that point 0 is never the one overwritten. Queries on points[0]
        // then meet a tie at distance zero, which index 0 must win.
        points[Random::Range(1, static_cast<int>(points.size()))] = points[0];
        grid.Clear();
        for (uint32_t i = 0; i < points.size(); ++i) grid.Add(points[i], i);
        for (int query = 0; query < 40; ++query) {
            const Vec2 q = query % 5 == 0 ? points[0] : Vec2{Between(-300, 300), Between(-300, 300)};
            const float bound = query % 2 ? std::numeric_limits<float>::infinity() : Between(0, 50);
            EXPECT_EQ(grid.Nearest(q, bound, any), WalkInOrder(points, filed, q, bound, any))
                << "snapshot " << snapshot << " query " << query;
        }
    }
}

TEST(TargetGridTest, EmptyOrUnreachableSnapshotsHaveNoAnswer) {
    TargetGrid<Vec3> grid(0);
    auto any = [](uint32_t) { return true; };
    // Asking several times takes the empty grid past the number of scans after which a filled one
    // would be filed.
    for (int query = 0; query < 4; ++query) EXPECT_EQ(grid.Nearest({0, 0, 0}, 1e9f, any), kNone);
    grid.Add({5, 0, 0}, 3);
    grid.Add({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 4);
    EXPECT_EQ(grid.Size(), 1u);
    // The one usable point is at (5, 0, 0). From (1e18, -1e18, 0) the squared distance is about
    // 2e36, still within a float's limit near 3.4e38, so id 3 is found; 1e30 squared passes that
    // limit, and infinity is not below an infinite bound.
    const struct {
        Vec3 q;
        float bound;
        uint32_t expected;
    } cases[] = {
        {{0, 0, 0}, 5, kNone},                      // exactly at the bound: not below it
        {{0, 0, 0}, 5.0001f, 3},
        {{0, 0, 0}, 0, kNone},
        {{0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), kNone},
        {{std::numeric_limits<float>::infinity(), 0, 0}, 1e30f, kNone},
        {{1e18f, -1e18f, 0}, std::numeric_limits<float>::infinity(), 3},
        {{1e30f, 0, 0}, std::numeric_limits<float>::infinity(), kNone},  // the distance overflows
    };
    for (int round = 0; round < 2; ++round)  // scanned, then filed
        for (const auto& c : cases)
            EXPECT_EQ(grid.Nearest(c.q, c.bound, any), c.expected) << c.q.x << " " << c.bound;
    // The point is 1 away and well inside the bound, so the filter's refusal alone leaves no
    // answer.
    EXPECT_EQ(grid.Nearest({4, 0, 0}, 10, [](uint32_t) { return false; }), kNone);
}
