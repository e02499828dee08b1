/*
 * Checks that what an object answers about its world transform is right whatever was read before a
 * change. Each table row reads everything once, applies its change, then builds a second scene
 * from the same parents and local values and compares the two. The stamps noted after the first
 * reads must differ afterwards for exactly the objects the row names. A last test follows one
 * parent's children as they leave and return, checking their order and which of them its moves
 * reach.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Six objects under the scene root, with turns, uneven and mirrored scales, and one object at its parent's
// origin:  grand -> parent -> child -> grandchild,  grand -> uncle -> cousin.
struct Family {
    Scene scene;
    std::map<std::string, SceneObject*> objects;
    // Holds the order of adding, parents before children, where the map sorts by name.
    std::vector<std::string> names;

    Family() {
        Add("grand", nullptr, {3, -2, 0}, 30, {2, 2, 1});
        Add("parent", "grand", {1, 0.5f, 0}, -75, {1, 0.5f, 1});
        Add("child", "parent", {0, 0, 0}, 0, {1, 1, 1});
        Add("grandchild", "child", {0.25f, -1, 0.5f}, 10, {3, 3, 3});
        Add("uncle", "grand", {-2, 1, 0}, 120, {-1, 1, 1});
        Add("cousin", "uncle", {0.5f, 0.5f, 0}, 0, {1, 1, 1});
    }
    void Add(const std::string& name, const char* parent, Vec3 position, float degrees, Vec3 scale) {
        SceneObject& o = scene.CreateObject(name, parent ? objects.at(parent) : nullptr);
        o.SetLocalPosition(position);
        o.SetLocalRotation(degrees);
        o.SetLocalScale(scale);
        objects[name] = &o;
        names.push_back(name);
    }
    SceneObject& operator[](const std::string& name) { return *objects.at(name); }
};

// Everything a caller can read of an object's world transform.
struct World {
    // Read fills these fields by position in a braced list, so a change of order here must be made
    // there too.
    Vec3 position, scale, origin, xAxis, yAxis, point, inverse;
    float rotation;
    Vec2 up;
    std::array<Vec3, 3> axes;
    // Adds no tolerance: rotation must be equal as a float, and the vectors by their own
    // comparison. A NaN rotation would make a World differ even from itself.
    bool operator==(const World&) const = default;
};

World Read(const SceneObject& o) {
    return {o.Position(),
            o.LossyScale(),
            o.TransformPoint({0, 0, 0}),
            o.TransformPoint({1, 0, 0}),
            o.TransformPoint({0, 1, 0}),
            o.TransformPoint({0.3f, -0.7f, 0.1f}),
            o.InverseTransformPoint({1, 2, 0.5f}),
            o.Rotation(),
            o.Up(),
            o.WorldAxisPoints()};
}

// The same hierarchy built again from the live one's parents and local values: objects never read before
// work every value out from their chain, so they are the reference, bit for bit.
std::map<std::string, World> ReadFreshCopy(Family& live) {
    // Lives only for this call. The results hold values and no pointers, so they outlast the
    // copied objects.
    Scene scene;
    std::map<const SceneObject*, SceneObject*> copies;
    // Copies all three Euler angles, since SetLocalRotation would carry over the z angle alone.
    auto copyLocals = [](const SceneObject& from, SceneObject& to) {
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalEulerAngles(from.LocalEulerAngles());
        to.SetLocalScale(from.LocalScale());
    };
    // A std::function so that the lambda can call itself. Each copy is made before its children,
    // which need it as their parent, and children are copied in their order.
    std::function<void(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& from, SceneObject* parent) {
        SceneObject& to = scene.CreateObject(from.Name(), parent);
        copyLocals(from, to);
        copies[&from] = &to;
        for (size_t i = 0; i < from.ChildCount(); ++i) copy(from.Child(i), &to);
    };
    // The root's own values are copied as well, because one of the changes moves the scene root
    // and every object below depends on it.
    copyLocals(live.scene.Root(), scene.Root());
    for (size_t i = 0; i < live.scene.Root().ChildCount(); ++i) copy(live.scene.Root().Child(i), nullptr);
    std::map<std::string, World> worlds;
    // The copies are found by the live object's address, so each listed name must still be in the
    // live hierarchy; at() throws otherwise. The table's changes move objects about but free none.
    for (const std::string& name : live.names) worlds[name] = Read(*copies.at(&live[name]));
    return worlds;
}

struct Change {
    const char* what;
    std::function<void(Family&)> apply;  // starts with every world value read and kept
    std::set<std::string> moved;         // the objects whose world transform changes
};

}  // namespace

// Each change starts from kept values everywhere; reads in between leave some objects fresh and others
// stale. Afterwards every object must answer as a copy that was never read, and exactly the moved objects
// show a new transform stamp.
TEST(WorldTransform, EveryReadAfterAChangeMatchesAFreshCopy) {
    const std::set<std::string> all = {"grand", "parent", "child", "grandchild", "uncle", "cousin"};
    // uncle and cousin hang from grand on the other branch, so a change to parent must leave their
    // stamps alone.
    const std::set<std::string> parentDown = {"parent", "child", "grandchild"};
    const std::vector<Change> changes = {
        {"the grandparent moves", [](Family& f) { f["grand"].SetLocalPosition({-1, 4, 0}); }, all},
        {"the grandparent turns", [](Family& f) { f["grand"].SetLocalRotation(-140); }, all},
        {"the grandparent scales unevenly", [](Family& f) { f["grand"].SetLocalScale({0.5f, -3, 2}); }, all},
        {"a parent moves under a child read just before",
         [](Family& f) {
             // Called for its effect, not its result: child is freshly read when its parent moves.
             f["child"].Position();
             f["parent"].SetLocalPosition({-0.5f, 2, 1});
         },
         parentDown},
        {"the grandparent moves while the child below is stale and its parent fresh",
         [](Family& f) {
             // Leaves parent read since its move, but child and grandchild not, so the move of
             // grand meets both states on its way down.
             f["parent"].SetLocalPosition({2, 1, 0});
             f["parent"].Position();
             f["grand"].SetLocalPosition({7, 7, 0});
         },
         all},
        {"a stale grandchild is read, then its grandparent turns",
         [](Family& f) {
             f["child"].SetLocalScale({2, 1, 1});
             f["grandchild"].Rotation();
             f["parent"].SetLocalRotation(33);
         },
         parentDown},
        {"rotation and scale change down the whole chain",
         [](Family& f) {
             f["grand"].SetLocalEulerAngles({0, 0, 15});
             f["parent"].SetLocalScale(-2);
             f["child"].SetLocalRotation(90);
             f["grandchild"].SetLocalScale({1, 4, 0.25f});
         },
         all},
        {"the angles that do not turn the object change, then its z angle alone",
         [](Family& f) {
             f["grand"].SetLocalEulerAngles({10, -20, 30});
             // Replaces only the z angle: (10, -20, 30) becomes (10, -20, -60).
             f["grand"].SetLocalRotation(-60);
             EXPECT_EQ(f["grand"].LocalEulerAngles(), Vec3(10, -20, -60));
             EXPECT_EQ(f["grand"].LocalRotation(), -60);
         },
         all},
        {"only the angles that do not turn the object change",
         [](Family& f) {
             // The z angle stays at the -75 it was built with, yet the stamps of parent and
             // everything below are still expected to change.
             f["parent"].SetLocalEulerAngles({0, 45, -75});
             EXPECT_EQ(f["parent"].LocalEulerAngles(), Vec3(0, 45, -75));
         },
         parentDown},
        {"the grandchild moves to the other branch keeping its world position",
         [](Family& f) { f["grandchild"].SetParent(&f["cousin"], true); }, {"grandchild"}},
        {"the child moves to the other branch keeping its local values",
         [](Family& f) { f["child"].SetParent(&f["uncle"], false); }, {"child", "grandchild"}},
        {"the uncle moves to the scene root, then the old grandparent moves",
         [](Family& f) {
             // uncle keeps its local values under a new parent, so this step alone moves it and
             // cousin. The later move of grand no longer reaches them but accounts for the other
             // four.
             f["uncle"].SetParent(nullptr, false);
             f["grand"].SetLocalPosition({0, 0, 0});
         },
         all},
        {"a world position asked twice with the parent moved in between",
         [](Family& f) {
             f["grandchild"].SetPosition({5, 5, 0});
             f["parent"].SetLocalPosition({-3, 0, 0});
             // The same world position needs a new local one, because parent has moved since.
             // Skipping the call because the request equals the last one would leave grandchild
             // off by the parent's move. The checks allow a small error, as the position goes
             // through the inverse of the parents' transforms and back.
             f["grandchild"].SetPosition({5, 5, 0});
             EXPECT_NEAR(f["grandchild"].Position().x, 5, 1e-4);
             EXPECT_NEAR(f["grandchild"].Position().y, 5, 1e-4);
         },
         parentDown},
        {"a world rotation set under a turned parent",
         [](Family& f) {
             // The angle must come back as 200 and not as the equivalent -160, although grand and
             // uncle are turned and uncle is mirrored.
             f["cousin"].SetRotation(200);
             EXPECT_FLOAT_EQ(f["cousin"].Rotation(), 200);
         },
         {"cousin"}},
        {"the same local values set again", [](Family& f) {
             // These repeat the values from the fixture's constructor; the single 1 stands for the
             // scale {1, 1, 1}. No stamp may change.
             f["grand"].SetLocalPosition({3, -2, 0});
             f["parent"].SetLocalRotation(-75);
             f["child"].SetLocalScale(1);
         },
         {}},
        {"the scene root itself moves", [](Family& f) { f.scene.Root().SetLocalPosition({1, 1, 0}); }, all},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Family family;
        std::map<std::string, uint64_t> stamps;
        for (const std::string& name : family.names) {
            // The result is dropped; the read makes every object hold worked-out values before the
            // change. Without it the test would not notice values kept too long.
            Read(family[name]);
            stamps[name] = family[name].TransformStamp();
        }
        change.apply(family);
        // Has to come after the change, as it copies the parents and local values as they are now.
        std::map<std::string, World> fresh = ReadFreshCopy(family);
        for (const std::string& name : family.names) {
            SCOPED_TRACE(name);
            // The three axis points asked together first, as renderers do, then one by one.
            EXPECT_TRUE(family[name].WorldAxisPoints() == fresh.at(name).axes);
            EXPECT_TRUE(Read(family[name]) == fresh.at(name));
            EXPECT_TRUE(Read(family[name]) == fresh.at(name));  // and again, from what was kept
            const World& w = fresh.at(name);
            EXPECT_TRUE((w.axes == std::array<Vec3, 3>{w.origin, w.xAxis, w.yAxis}));
            // Asked after the reads above, so it also demands that reading leaves a stamp alone:
            // an object that did not move must still show the old one.
            EXPECT_EQ(family[name].TransformStamp() != stamps[name], change.moved.count(name) == 1);
        }
    }
}

// A child leaving its parent, by moving or being freed, leaves its siblings in their order, and the
// parent's later moves reach exactly the children it still has.
TEST(WorldTransform, ChildrenKeepTheirOrderWhenOneLeaves) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& other = scene.CreateObject("other");
    for (const char* name : {"a", "b", "c", "d", "e"}) scene.CreateObject(name, &parent);
    auto names = [&] {
        std::string out;
        for (size_t i = 0; i < parent.ChildCount(); ++i) out += parent.Child(i).Name();
        return out;
    };
    // Reads every child before the next change, so a later move of the parent has to replace
    // values already worked out.
    auto readAll = [&] {
        for (size_t i = 0; i < parent.ChildCount(); ++i) parent.Child(i).Position();
    };
    readAll();
    parent.FindChild("b")->SetParent(&other);
    // Filling the gap with the last child would give "aecd" instead.
    EXPECT_EQ(names(), "acde");
    readAll();
    scene.Destroy(*parent.FindChild("d"));
    scene.FlushDestroyed();
    EXPECT_EQ(names(), "ace");
    // Must reach a, c and e, but not b, which now belongs to other and stays at the origin.
    parent.SetLocalPosition({4, 0, 0});
    for (size_t i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.Child(i).Position(), Vec3(4, 0, 0));
    EXPECT_EQ(other.Child(0).Position(), Vec3(0, 0, 0));
    // b is the only child of other. Coming back it goes to the end, index 3 counted from zero, and
    // not to its former place after a.
    other.Child(0).SetParent(&parent);
    EXPECT_EQ(names(), "aceb");
    EXPECT_EQ(parent.FindChild("b")->SiblingIndex(), 3);
}
