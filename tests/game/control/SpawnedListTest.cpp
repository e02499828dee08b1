/*
 * Checks the spawned list by giving it and a plain vector the same random adds and removes and
 * comparing their answers after the steps that change them. Several mixes make the list grow,
 * drain, hold repeated pieces or go long without being read in full. A short scripted test then
 * covers the empty list and a piece that is listed twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/control/SpawnedList.h"

using engine::Random;
using engine::SceneObject;
using game::SpawnedList;

namespace {

// The list as a plain vector: push at the back, find the first and erase it.
struct WalkedList {
    std::vector<SceneObject*> items;
    void Add(SceneObject* p) { items.push_back(p); }
    // Erases the earliest entry and keeps the order of the rest; a piece that is not there gives
    // false. This is the behaviour the real list has to match.
    bool Remove(SceneObject* p) {
        auto it = std::find(items.begin(), items.end(), p);
        if (it == items.end()) return false;
        items.erase(it);
        return true;
    }
};

struct Mix {
    const char* name;
    int pieces;      // distinct pieces that come and go
    int addWeight;   // out of 10: how often a step adds rather than removes
    bool twice;      // a piece may be added while on the list already
    int readEvery;   // the whole list is read every this many steps (holes pile up between)
};

}  // namespace

TEST(SpawnedListTest, KeepsSpawnOrderAndTakesOffTheEarliestPlaceLikeFindAndErase) {
    // Each mix runs 4000 steps for each of three seeds. In "level" the full read falls on steps 0,
    // 1000, 2000 and 3000, so many removals can gather in between.
    const Mix mixes[] = {
        {"growing", 400, 7, false, 97},    {"draining", 400, 3, false, 53}, {"level", 60, 5, false, 1000},
        {"twice", 12, 6, true, 31},        {"one piece", 1, 5, true, 7},    {"read each step", 50, 5, true, 1},
    };
    engine::Scene scene;
    for (const Mix& mix : mixes) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            Random::Seed(seed);
            std::vector<SceneObject*> pieces;
            for (int i = 0; i < mix.pieces; ++i) pieces.push_back(&scene.CreateObject("p", nullptr, false));
            SpawnedList list;
            WalkedList walked;
            for (int step = 0; step < 4000; ++step) {
                SceneObject* p = pieces[Random::Range(0, mix.pieces)];
                // Asks the vector and not the list under test, so the choice of steps does not
                // depend on the code being checked.
                const bool onList = std::find(walked.items.begin(), walked.items.end(), p) != walked.items.end();
                if (Random::Range(0, 10) < mix.addWeight) {
                    // Mixes without repeats skip the whole step here, including the comparisons
                    // below.
                    if (onList && !mix.twice) continue;
                    list.Add(*p);
                    walked.Add(p);
                } else {
                    // The piece is picked at random and is often absent, so refusals are compared
                    // as well as removals.
                    ASSERT_EQ(list.Remove(*p), walked.Remove(p)) << mix.name << " seed " << seed << " step " << step;
                }
                ASSERT_EQ(list.Size(), walked.items.size()) << mix.name << " step " << step;
                ASSERT_EQ(list.Empty(), walked.items.empty());
                ASSERT_EQ(list.Front(), walked.items.empty() ? nullptr : walked.items.front())
                    << mix.name << " seed " << seed << " step " << step;
                if (step % mix.readEvery == 0) {
                    ASSERT_EQ(list.Items(), walked.items) << mix.name << " seed " << seed << " step " << step;
                }
            }
            // A last full read, since the final steps may have come after the latest regular one.
            EXPECT_EQ(list.Items(), walked.items) << mix.name << " seed " << seed;
        }
    }
}

TEST(SpawnedListTest, AnEmptiedListStartsAfreshAndUnknownPiecesAreRefused) {
    engine::Scene scene;
    SceneObject& a = scene.CreateObject("a", nullptr, false);
    SceneObject& b = scene.CreateObject("b", nullptr, false);
    SpawnedList list;
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(list.Front(), nullptr);
    list.Add(a);
    list.Add(b);
    list.Add(a);
    // From a, b, a the earlier a goes, which leaves b, a: b is now in front and the later a keeps
    // its place.
    EXPECT_TRUE(list.Remove(a));
    EXPECT_EQ(list.Front(), &b);
    EXPECT_EQ(list.Items(), (std::vector<SceneObject*>{&b, &a}));
    EXPECT_TRUE(list.Remove(b));
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Items().empty());
    // After being emptied the list must not remember old places: b is first and alone.
    list.Add(b);
    EXPECT_EQ(list.Front(), &b);
    EXPECT_EQ(list.Items(), std::vector<SceneObject*>{&b});
}
