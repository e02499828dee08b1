/*
 * Checks TransformWatch against a slow, plain reference: a walk over the watched objects that
 * compares each transform stamp with the one noted at the previous question. The fixture owns the
 * scene, the watch and the noted stamps, and its Ask takes the report and does the walk together,
 * so both cover the same stretch of changes. One test applies a table of changes, each to a new
 * fixture, and checks the expected names as well; the other runs seeded random steps and relies on
 * the walk alone. The fixture's maps hold plain pointers, so entries must leave them before the
 * scene frees the objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TransformWatch.h"

using namespace engine;

namespace {

// Two branches under the scene root, a pool-like container of items and a nested arm:
//   left -> arm -> hand -> finger,   left -> shield,   pool -> item0..item3,   loose
struct Yard {
    Scene scene;
    // Declared after the scene, so it is destroyed first, while the scene still exists.
    TransformWatch watch;
    std::map<std::string, SceneObject*> objects;
    std::map<const SceneObject*, uint64_t> stamps;  // the watched objects' stamps when last asked

    // A parent has to be added before its children, because Add looks it up with at(), which
    // throws for an unknown name. The objects left, arm, pool, item3 and loose stay unwatched, so
    // the tests can move things that must not be reported themselves.
    Yard() {
        Add("left", nullptr, {1, 2, 0}, 20);
        Add("arm", "left", {0.5f, 0, 0}, -30);
        Add("hand", "arm", {0, 1, 0}, 0);
        Add("finger", "hand", {0.1f, 0.1f, 0}, 5);
        Add("shield", "left", {-1, 0, 0}, 0);
        Add("pool", nullptr, {0, 0, 0}, 0);
        for (int i = 0; i < 4; ++i) Add("item" + std::to_string(i), "pool", {float(i), 0, 0}, 0);
        Add("loose", nullptr, {5, 5, 0}, 45);
        for (const char* name : {"hand", "finger", "shield", "item0", "item1", "item2"}) Watch(name);
        // Takes whatever building and watching left to report, so a test's first Ask covers only
        // its own changes.
        Ask();
    }
    void Add(const std::string& name, const char* parent, Vec3 position, float degrees) {
        SceneObject& o = scene.CreateObject(name, parent ? objects.at(parent) : nullptr);
        o.SetLocalPosition(position);
        o.SetLocalRotation(degrees);
        objects[name] = &o;
    }
    SceneObject& operator[](const std::string& name) { return *objects.at(name); }
    // The stamp is noted only when the object was not watched before, which is why that is asked
    // ahead of the Watch call. Noting it again on a second Watch would hide a move made since the
    // last Ask from the walk, though the watch still has to report it.
    void Watch(const std::string& name) {
        SceneObject& o = (*this)[name];
        bool already = watch.Watches(o);
        watch.Watch(o);
        if (!already) stamps[&o] = o.TransformStamp();
    }
    // Watches are counted, so the stamp is dropped only once the watch says the object is no
    // longer watched. After two Watch calls the first Unwatch leaves the entry in place.
    void Unwatch(const std::string& name) {
        watch.Unwatch((*this)[name]);
        if (!watch.Watches((*this)[name])) stamps.erase(&(*this)[name]);
    }
    // Both maps are cleared of the object and its whole subtree first, because the tests for
    // descendants read through the stored pointers and need the objects alive.
    void Destroy(const std::string& name) {
        SceneObject* gone = &(*this)[name];
        std::erase_if(stamps, [&](const auto& s) { return s.first == gone || s.first->IsDescendantOf(*gone); });
        std::erase_if(objects, [&](const auto& o) { return o.second == gone || o.second->IsDescendantOf(*gone); });
        scene.Destroy(*gone);
        scene.FlushDestroyed();
    }
    // What the watch reports, and what a walk over every watched object comparing stamps finds.
    std::pair<std::set<std::string>, std::set<std::string>> Ask() {
        // Sets of names would swallow a second report of the same object, so the result of each
        // insert is checked. This needs object names to be unique within the scene.
        std::set<std::string> reported, walked;
        for (SceneObject* o : watch.TakeMoved()) EXPECT_TRUE(reported.insert(o->Name()).second) << "twice: " << o->Name();
        for (auto& [object, stamp] : stamps) {
            uint64_t now = object->TransformStamp();
            if (now != stamp) walked.insert(object->Name());
            // Written back through the reference, so the next Ask measures from here.
            stamp = now;
        }
        return {reported, walked};
    }
};

// One row of the table. When apply calls Ask itself, that call uses up the changes so far, and
// moved then lists only what happens after the last such call.
struct Change {
    const char* what;
    std::function<void(Yard&)> apply;
    std::set<std::string> moved;  // the watched objects that may have moved
};

}  // namespace

// After each change the watch reports exactly the watched objects whose transform stamp moved, each once.
TEST(TransformWatch, ReportsExactlyTheWatchedObjectsAWalkOverStampsFinds) {
    const std::vector<Change> changes = {
        {"a watched object moves", [](Yard& y) { y["item1"].SetLocalPosition({9, 9, 0}); }, {"item1"}},
        {"the same values set again", [](Yard& y) {
             // These are the values the fixture built item1 and arm with, so nothing changes and
             // no stamp may move.
             y["item1"].SetLocalPosition({1, 0, 0});
             y["arm"].SetLocalRotation(-30);
         },
         {}},
        {"an unwatched object with no watched objects below moves", [](Yard& y) { y["item3"].SetLocalScale(2); }, {}},
        {"a branch turns: every watched object below it",
         [](Yard& y) { y["left"].SetLocalRotation(90); }, {"hand", "finger", "shield"}},
        {"an ancestor between moves twice, a watched child moves too",
         [](Yard& y) {
             // finger has two reasons to be reported, its own scale and the moves of arm, yet may
             // come out only once.
             y["arm"].SetLocalPosition({2, 2, 0});
             y["finger"].SetLocalScale(3);
             y["arm"].SetLocalPosition({3, 3, 0});
         },
         {"hand", "finger"}},
        {"the scene root moves", [](Yard& y) { y.scene.Root().SetLocalPosition({1, 0, 0}); },
         {"hand", "finger", "shield", "item0", "item1", "item2"}},
        {"a world position set under an unchanged parent", [](Yard& y) { y["item2"].SetPosition({-4, 4, 0}); }, {"item2"}},
        {"a subtree moves to another parent keeping its world position, then its old parent moves",
         [](Yard& y) {
             y["hand"].SetParent(&y["loose"], true);
             // A change of parent counts as a move even with the world position kept. Taking the
             // report here leaves the final empty set to show that arm no longer reaches hand and
             // finger.
             EXPECT_EQ(y.Ask().first, (std::set<std::string>{"hand", "finger"}));
             y["arm"].SetLocalPosition({7, 0, 0});
         },
         {}},
        {"a subtree moves to another parent, then the new parent moves",
         [](Yard& y) {
             y["hand"].SetParent(&y["pool"], false);
             y.Ask();
             y["pool"].SetLocalRotation(10);
         },
         {"hand", "finger", "item0", "item1", "item2"}},
        {"a watched object moves to the scene root, then its old branch moves",
         [](Yard& y) {
             y["shield"].SetParent(nullptr, true);
             y.Ask();
             y["left"].SetLocalPosition({0, 0, 0});
         },
         {"hand", "finger"}},
        {"deactivating and activating moves nothing", [](Yard& y) {
             y["left"].SetActive(false);
             y["pool"].SetActive(false);
             y["left"].SetActive(true);
         },
         {}},
        {"a pooled object placed while inactive, then shown again",
         [](Yard& y) {
             y["item0"].SetActive(false);
             y.Ask();
             y["item0"].SetPosition({3, -3, 0});
             y["item0"].SetLocalRotation(180);
             y["item0"].SetActive(true);
         },
         {"item0"}},
        {"a watched object that moved is freed before the watch is asked",
         [](Yard& y) {
             // item1 has a move waiting to be reported when it is freed. The watch must forget it,
             // or Ask would read the name of a freed object.
             y["item1"].SetLocalPosition({2, 2, 0});
             y["item2"].SetLocalPosition({2, 2, 0});
             y.Destroy("item1");
         },
         {"item2"}},
        {"a branch with watched objects is freed, then the objects above it move",
         [](Yard& y) {
             y["finger"].SetLocalPosition({1, 1, 0});
             y.Destroy("arm");
             y["left"].SetLocalPosition({4, 0, 0});
             y.scene.Root().SetLocalScale(2);
         },
         {"shield", "item0", "item1", "item2"}},
        {"watched twice and let go once: still watched; let go again: not",
         [](Yard& y) {
             // The fixture already watches item2, so this makes two watches and the first Unwatch
             // leaves one.
             y.Watch("item2");
             y.Unwatch("item2");
             y["item2"].SetLocalPosition({0, 5, 0});
             EXPECT_EQ(y.Ask().first, std::set<std::string>{"item2"});
             y.Unwatch("item2");
             y["item2"].SetLocalPosition({0, 6, 0});
         },
         {}},
        {"watched after it moved: that move is not reported",
         [](Yard& y) {
             y["item3"].SetLocalPosition({8, 0, 0});
             y.Watch("item3");
         },
         {}},
        {"let go after it moved: not reported", [](Yard& y) {
             y["shield"].SetLocalPosition({8, 0, 0});
             y.Unwatch("shield");
         },
         {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Yard yard;
        change.apply(yard);
        auto [reported, walked] = yard.Ask();
        // Agreement with the walk alone would also pass if both sides missed a move, so the report
        // is held against the row's own list too.
        EXPECT_EQ(reported, walked);
        EXPECT_EQ(reported, change.moved);
        // Taking the report must empty it: with no change in between, a second question finds
        // nothing.
        auto [again, walkedAgain] = yard.Ask();
        EXPECT_TRUE(again.empty());
        EXPECT_TRUE(walkedAgain.empty());
    }
}

// A seeded mix of moves, turns, re-parenting, activation, watching and freeing, compared after every step
// with a walk over the watched objects' stamps.
TEST(TransformWatch, RandomHierarchyChangesMatchAWalkOverStamps) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Yard yard;
        std::mt19937 rng(seed);
        int made = 0;
        // Picks any object still alive. The upper bound is inclusive and would wrap round for an
        // empty map, which cannot happen because case 7 keeps at least four objects.
        auto pick = [&]() -> SceneObject& {
            auto it = yard.objects.begin();
            std::advance(it, std::uniform_int_distribution<size_t>(0, yard.objects.size() - 1)(rng));
            return *it->second;
        };
        for (int step = 0; step < 1500; ++step) {
            SceneObject& o = pick();
            float v = std::uniform_real_distribution<float>(-3, 3)(rng);
            switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
                case 0: o.SetLocalPosition({v, v * 0.5f, 0}); break;
                case 1: o.SetLocalRotation(v * 30); break;
                case 2: o.SetPosition({v, -v, 0}); break;
                case 3: {
                    SceneObject& p = pick();
                    o.SetParent(&p == &o ? nullptr : &p, v > 0);
                    break;
                }
                case 4: o.SetActive(!o.ActiveSelf()); break;
                case 5: yard.Watch(o.Name()); break;
                case 6: yard.Unwatch(o.Name()); break;
                case 7: {
                    auto inside = [&](const auto& e) { return e.second == &o || e.second->IsDescendantOf(o); };
                    // Frees o only if at least four objects stay outside its subtree. From the
                    // eleven at the start, freeing left takes five and leaves six; freeing pool
                    // next would take five more and leave one, so it is skipped. After Destroy the
                    // reference o dangles, and nothing later in the step uses it.
                    if (yard.objects.size() - std::count_if(yard.objects.begin(), yard.objects.end(), inside) >= 4)
                        yard.Destroy(o.Name());
                    break;
                }
                // The running number keeps names unique, as the fixture's map and the sets in Ask
                // are keyed by name.
                case 8: yard.Add("made" + std::to_string(made++), o.Name().c_str(), {v, 0, 0}, v); break;
                default: yard.scene.Root().Child(0).SetLocalScale(v); break;
            }
            // Asking at steps 0, 3, 6 and so on lets up to three changes pile up, so moves,
            // re-parenting and freeing also meet inside one report.
            if (step % 3 == 0) {
                auto [reported, walked] = yard.Ask();
                ASSERT_EQ(reported, walked) << "step " << step;
            }
        }
    }
}
