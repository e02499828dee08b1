// The grid against a plain scan of every pair, through many adds, moves and removals: cells are made,
// emptied and taken out of the table (with the slots after them moved back), the table grows, and
// circles grow too wide for the cells and shrink back.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/TriggerGrid.h"

using namespace engine;

namespace {
struct Placed {
    TriggerGrid::Id id;
    Vec2 center;
    float radius;
};

// Pairs whose boxes share a cell, and every pair with a circle too wide for the cells, by a scan of
// every pair.
std::set<std::pair<TriggerGrid::Id, TriggerGrid::Id>> Scanned(const TriggerGrid& grid, const std::vector<Placed>& all) {
    std::set<std::pair<TriggerGrid::Id, TriggerGrid::Id>> pairs;
    for (const Placed& a : all)
        for (const Placed& b : all) {
            if (a.id >= b.id) continue;
            if (grid[a.id].wide || grid[b.id].wide) {
                pairs.insert({a.id, b.id});
                continue;
            }
            TriggerGrid::Cells ca = grid.Span(a.center, a.radius), cb = grid.Span(b.center, b.radius);
            if (std::max(ca.x0, cb.x0) <= std::min(ca.x1, cb.x1) && std::max(ca.y0, cb.y0) <= std::min(ca.y1, cb.y1))
                pairs.insert({a.id, b.id});
        }
    return pairs;
}

std::set<std::pair<TriggerGrid::Id, TriggerGrid::Id>> Found(const TriggerGrid& grid, const std::vector<Placed>& all,
                                                             int& repeats) {
    std::set<std::pair<TriggerGrid::Id, TriggerGrid::Id>> pairs;
    for (const Placed& a : all)
        grid.ForEachNear(grid[a.id].cells, a.id, [&](TriggerGrid::Id b) {
            if (a.id < b && !pairs.insert({a.id, b}).second) ++repeats;
        });
    return pairs;
}
}  // namespace

TEST(TriggerGrid, FindsEverySharedCellPairOnceThroughAddsMovesAndRemovals) {
    Random::Seed(99);
    TriggerGrid grid(2);
    std::vector<Placed> all;
    auto somewhere = [] { return Vec2{Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f)}; };
    auto size = [] {
        float roll = Random::Value();
        if (roll < 0.01f) return std::numeric_limits<float>::infinity();
        if (roll < 0.03f) return Random::Range(40.0f, 200.0f);  // wider than the grid keeps in cells
        return roll < 0.1f ? Random::Range(1.0f, 5.0f) : Random::Range(0.05f, 0.8f);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 30; ++i) {
            TriggerGrid::Circle c;
            c.center = somewhere();
            c.radius = size();
            all.push_back({grid.Add(c), c.center, c.radius});
        }
        for (Placed& p : all) {
            float roll = Random::Value();
            if (roll < 0.3f) {
                p.center = p.center + Vec2{Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f)};  // often into next cells
            } else if (roll < 0.4f) {
                p.center = somewhere();
                p.radius = size();
            } else {
                continue;
            }
            grid.Move(p.id, p.center, p.radius);
        }
        for (size_t i = 0; i < all.size();) {
            if (Random::Value() < 0.35f) {
                grid.Remove(all[i].id);
                all[i] = all.back();
                all.pop_back();
            } else {
                ++i;
            }
        }
        int repeats = 0;
        EXPECT_EQ(Found(grid, all, repeats), Scanned(grid, all));
        EXPECT_EQ(repeats, 0);
    }
    ASSERT_GT(all.size(), 20u);
}
