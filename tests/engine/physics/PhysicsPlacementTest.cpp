// The step places circles on moving bodies from what it already knows of the body where it can; every
// contact and every fixture must still be where the circle's own transform puts it.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;
using PairSet = std::set<std::pair<uint64_t, uint64_t>>;

PairSet::value_type Key(const CircleCollider2D& a, const CircleCollider2D& b) {
    // The smaller serial goes first, so circles 7 and 3 give (3, 7) whichever way round they are
    // passed. Recorder and Scan both build their pairs here, which is what lets the two sets be
    // compared.
    return std::minmax(a.Serial(), b.Serial());
}

// Keeps the world's view of which pairs touch: every object here carries one circle.
class Recorder : public Component {
public:
    explicit Recorder(PairSet& touching) : touching_(touching) {}
    // When both circles carry a Recorder the same pair is reported from each side. The set keeps
    // one copy, and the second erase finds nothing, so double reports change nothing.
    void OnTriggerEnter(CircleCollider2D& other) override { touching_.insert(Key(*GetComponent<CircleCollider2D>(), other)); }
    void OnTriggerExit(CircleCollider2D& other) override { touching_.erase(Key(*GetComponent<CircleCollider2D>(), other)); }

private:
    PairSet& touching_;
};

// Two fighters under a common parent, each a body with a trigger and a solid feeler on children (or on
// the root), pieces resting nearby, and a bare wall circle.
struct Arena {
    // `crowd` more bodies with a trigger and a solid each, far away: the passes then walk long lists.
    explicit Arena(int crowd = 0) {
        Time::SetFixedStep(kDt);
        world = &scene.AddSystem<PhysicsWorld>();
        fighters = &scene.CreateObject("fighters");
        for (int i = 0; i < 2; ++i) {
            // Built inactive and switched on once the body and both circles are in place, so the
            // world meets a complete fighter.
            SceneObject& root = scene.CreateObject("fighter", fighters, false);
            root.SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
            bodies.push_back(&root.AddComponent<RigidBody2D>());
            // Category 1 answers to pieces (2) and the fist (4) but not to itself, so the two
            // fighters' body triggers pass through each other. The feeler (8) is matched with the
            // wall (16).
            triggers.push_back(&Circle(root, "body", true, 0.5f, 1, 2 | 4));
            feelers.push_back(&Circle(root, "feeler", false, 0.5f, 8, 16));
            root.SetActive(true);
        }
        SceneObject& pieces = scene.CreateObject("pieces");
        for (int i = 0; i < 6; ++i) {
            SceneObject& piece = scene.CreateObject("piece", &pieces, false);
            // The row runs from x = -2 to 5.5 at y = 1.2. A fighter's trigger at y = 0 reaches 0.5
            // + 0.3 = 0.8, so it touches no piece at the start and has to rise into the row.
            piece.SetLocalPosition({static_cast<float>(i) * 1.5f - 2, 1.2f, 0});
            piece.AddComponent<RigidBody2D>().SetBodyType(RigidBody2D::Type::Static);
            Circle(piece, "", true, 0.3f, 2, 1);
            piece.SetActive(true);
        }
        SceneObject& wall = scene.CreateObject("wall");
        wall.SetLocalPosition({12, 0, 0});
        wallCircle = &wall.AddComponent<CircleCollider2D>();
        wallCircle->SetRadius(4);
        wallCircle->SetFilter(16, 8);
        SceneObject& far = scene.CreateObject("crowd");
        // Members stand 3 apart with radius 0.4, so they meet neither the arena nor each other.
        // Their circles are not in `all` and have no Recorder, so the expected pairs are the same
        // with or without a crowd.
        far.SetLocalPosition({1000, 1000, 0});
        for (int i = 0; i < crowd; ++i) {
            SceneObject& o = scene.CreateObject("member", &far, false);
            o.SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
            o.AddComponent<RigidBody2D>();
            for (bool trigger : {true, false}) {
                auto& c = scene.CreateObject("circle", &o).AddComponent<CircleCollider2D>();
                c.SetTrigger(trigger);
                c.SetRadius(0.4f);
                c.SetFilter(trigger ? 1 : 8, trigger ? 2 | 4 : 16);
            }
            o.SetActive(true);
        }
        // A second fist-like trigger on the first fighter, meeting the other's body.
        fist = &Circle(bodies[0]->Object(), "fist", true, 0.25f, 4, 1);
        fist->Object().SetLocalPosition({0, -1, 0});
    }
    // A circle on a child of `parent` (or on `parent` itself when the name is empty).
    CircleCollider2D& Circle(SceneObject& parent, const char* name, bool trigger, float radius, uint16_t category,
                             uint16_t mask) {
        SceneObject& o = name[0] ? scene.CreateObject(name, &parent) : parent;
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(trigger);
        c.SetRadius(radius);
        c.SetFilter(category, mask);
        // A solid gets no Recorder: its contact with a trigger is recorded from the trigger's
        // side.
        if (trigger) o.AddComponent<Recorder>(touching);
        // Scan reads the filter from this copy and not from the circle, so a case that calls
        // SetFilter later must update the entry as well.
        all.push_back({&c, category, mask});
        return c;
    }
    // A circle about to be destroyed: its contacts end without a word, and nothing looks at it again.
    void Drop(CircleCollider2D* c) {
        // Call this while the circle still exists, before Scene::Destroy, because its serial is
        // read below. Pairs left in `touching` would have no exit to remove them and would spoil
        // the comparisons of later frames.
        std::erase_if(all, [c](const Entry& e) { return e.circle == c; });
        std::erase(triggers, c);
        std::erase(feelers, c);
        std::erase_if(touching, [c](const auto& p) { return p.first == c->Serial() || p.second == c->Serial(); });
    }
    // Every pair of registered triggers and circles that should touch, worked out from their transforms.
    PairSet Scan() const {
        PairSet expected;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const CircleCollider2D& a = *all[i].circle;
                const CircleCollider2D& b = *all[j].circle;
                if (!Takes(a) || !Takes(b) || (!a.IsTrigger() && !b.IsTrigger())) continue;
                // Circles of one body do not meet. Two circles without a body also compare equal
                // here, both being null; the second test lets them through to the next line, which
                // drops them because neither moves.
                if (a.AttachedBody() == b.AttachedBody() && a.AttachedBody()) continue;
                if (!Moves(a) && !Moves(b)) continue;
                if ((all[i].mask & all[j].category) == 0 || (all[j].mask & all[i].category) == 0) continue;
                Vec2 d = a.WorldCenter() - b.WorldCenter();
                // Ten float epsilons, about 1.2e-6, widen the reach the way Box2D's own overlap
                // test does. Radii of 0.5 and 0.3 therefore still count as touching at a distance
                // of exactly 0.8.
                float reach = a.WorldRadius() + b.WorldRadius() + 10 * std::numeric_limits<float>::epsilon();
                // A comparison with NaN is false, so a circle whose centre or radius is not a
                // number is expected to touch nothing. If the square of a huge reach overflows to
                // infinity, a finite distance still lies below it.
                if (d.SqrLength() < reach * reach) expected.insert(Key(a, b));
            }
        return expected;
    }
    static bool Takes(const CircleCollider2D& c) {
        // A circle without a body takes part as soon as it is in the world; one on a body also
        // needs that body to be simulated.
        return c.InWorld() && (!c.AttachedBody() || c.AttachedBody()->Simulated());
    }
    static bool Moves(const CircleCollider2D& c) {
        // Kinematic counts as moving just like dynamic. A static body, or no body at all, does
        // not, so resting pieces are not paired with one another.
        return c.AttachedBody() && c.AttachedBody()->BodyType() != RigidBody2D::Type::Static;
    }
    // Each solid on a body in Box2D has its fixture where its transform puts it. (A body moved to a
    // point takes its solids along a step late: for the step of the move they stay where its object was.)
    void ExpectFixturesFollow() const {
        for (const CircleCollider2D* f : feelers) {
            // While no body is marked, the null here equals the null of a feeler without a body.
            // Such a feeler is skipped too, and the next line may use AttachedBody() freely.
            if (f->AttachedBody() == movedToAPoint) continue;
            if (!f->InWorld() || !f->AttachedBody()->Body()) continue;
            const b2Body* b = f->AttachedBody()->Body();
            // The head of the list is taken to be the feeler's fixture. This holds while the
            // feeler is the body's one circle with a fixture; a second solid on a fighter would
            // need a search.
            const b2Fixture* fixture = b->GetFixtureList();
            ASSERT_NE(fixture, nullptr);
            auto* shape = static_cast<const b2CircleShape*>(fixture->GetShape());
            Vec2 center = f->WorldCenter();
            // Body position and shape centre are added without turning by the body's angle, so the
            // shape's offset is expected along the world's axes even when the object is rotated.
            EXPECT_NEAR(b->GetPosition().x + shape->m_p.x, center.x, 1e-4f);
            EXPECT_NEAR(b->GetPosition().y + shape->m_p.y, center.y, 1e-4f);
            // The fixture's radius has a floor of 0.001, so a circle scaled down to nothing is
            // still expected to have a shape of that size.
            EXPECT_NEAR(shape->m_radius, std::max(f->WorldRadius(), 0.001f), 1e-5f);
        }
    }
    Scene scene;
    PhysicsWorld* world = nullptr;
    SceneObject* fighters = nullptr;
    std::vector<RigidBody2D*> bodies;
    struct Entry {
        CircleCollider2D* circle;
        uint16_t category, mask;
    };
    // These pointers are borrowed from `scene`. A circle has to go through Drop before it is
    // destroyed, or Scan and the fixture check would read it afterwards.
    std::vector<CircleCollider2D*> triggers, feelers;
    std::vector<Entry> all;
    CircleCollider2D* wallCircle = nullptr;
    CircleCollider2D* fist = nullptr;
    const RigidBody2D* movedToAPoint = nullptr;
    PairSet touching;
};
}  // namespace

TEST(PhysicsPlacement, ContactsAndFixturesFollowEachCirclesOwnTransformAtEveryStep) {
    using Act = std::function<void(Arena&, int frame)>;
    auto child = [](Arena& a, size_t fighter, const char* name) -> SceneObject& {
        return *a.bodies[fighter]->Object().FindChild(name);
    };
    struct Case {
        const char* what;
        Act act;
    };
    const std::vector<Case> cases = {
        {"bodies driven through the pieces", [](Arena&, int) {}},
        {"circles placed off their body's origin and back",
         [&](Arena& a, int f) {
             Vec3 at = f < 40 ? Vec3{0.3f, -0.2f, 0} : Vec3{};
             child(a, 0, "body").SetLocalPosition(at);
             child(a, 1, "feeler").SetLocalPosition(at);
         }},
        {"circles with an offset and back",
         [](Arena& a, int f) {
             a.triggers[1]->SetOffset(f < 40 ? Vec2{-0.4f, 0.25f} : Vec2{});
             a.feelers[0]->SetOffset(f < 40 ? Vec2{0.2f, 0} : Vec2{});
         }},
        {"bodies turned and scaled",
         [](Arena& a, int f) {
             // Body and feeler circles sit at the fighter's origin, so the turn shows mostly in
             // the fist, which swings round at distance 1.
             a.bodies[0]->Object().SetLocalRotation(static_cast<float>(f) * 7);
             // The scale climbs from 1 to 1.58 over 30 frames and falls back to 1 at frames 30 and
             // 60, giving both slow growth and a sudden shrink.
             a.bodies[1]->Object().SetLocalScale(1 + 0.02f * static_cast<float>(f % 30));
         }},
        {"circle objects turned and scaled under a body",
         [&](Arena& a, int f) {
             child(a, 0, "body").SetLocalRotation(static_cast<float>(f) * 11);
             child(a, 1, "feeler").SetLocalScale({1 + 0.03f * static_cast<float>(f % 20), 0.5f, 1});
             child(a, 1, "body").SetLocalScale({-1, 1.5f, 1});
         }},
        {"their common parent moved, turned and scaled",
         [](Arena& a, int f) {
             a.fighters->SetLocalPosition({0.01f * static_cast<float>(f), -0.5f, 0});
             a.fighters->SetLocalRotation(static_cast<float>(f) * 0.5f);
             a.fighters->SetLocalScale(f < 45 ? 1.25f : 0.8f);
         }},
        {"circle objects scaled and turned without bound, then back",
         [&](Arena& a, int f) {
             float big = std::numeric_limits<float>::infinity();
             // The spans overlap on purpose of the check: infinite scale on fighter 0 in frames 20
             // to 49, huge scale on fighter 1 in 25 to 34 and a NaN turn in 40 to 49. After frame
             // 50 contacts must come out right again, with nothing left over from those values.
             child(a, 0, "body").SetLocalScale(f >= 20 && f < 50 ? Vec3{big, 1, 1} : Vec3{1, 1, 1});
             child(a, 1, "body").SetLocalScale(f >= 25 && f < 35 ? Vec3{1e30f, 1e30f, 1} : Vec3{1, 1, 1});
             child(a, 1, "body").SetLocalRotation(f >= 40 && f < 50 ? std::numeric_limits<float>::quiet_NaN() : 0);
         }},
        {"bodies turned static, dynamic and kinematic",
         [](Arena& a, int f) {
             // Body 0 is static in frames 20 to 44 and body 1 kinematic in 30 to 59, so from 30 to
             // 44 neither is dynamic.
             if (f == 20) a.bodies[0]->SetBodyType(RigidBody2D::Type::Static);
             if (f == 45) a.bodies[0]->SetBodyType(RigidBody2D::Type::Dynamic);
             if (f == 30) a.bodies[1]->SetKinematic(true);
             if (f == 60) a.bodies[1]->SetKinematic(false);
         }},
        {"bodies and circles taken out and put back",
         [&](Arena& a, int f) {
             if (f == 15) a.bodies[0]->Object().SetActive(false);
             if (f == 35) a.bodies[0]->Object().SetActive(true);
             if (f == 25) a.triggers[1]->SetEnabled(false);
             // Its body is out of the simulation until frame 55, so the circle enabled here must
             // stay without contacts for five more frames.
             if (f == 50) a.triggers[1]->SetEnabled(true);
             if (f == 40) a.bodies[1]->SetSimulated(false);
             if (f == 55) a.bodies[1]->SetSimulated(true);
         }},
        {"circles below a scaled and turned middle object, moved out from under their body and back",
         [](Arena& a, int f) {
             SceneObject& root = a.bodies[0]->Object();
             SceneObject& body = a.triggers[0]->Object();
             SceneObject& feeler = a.feelers[0]->Object();
             if (f == 10) {
                 SceneObject& mid = a.scene.CreateObject("mid", &root);
                 mid.SetLocalScale({1.5f, -1, 1});
                 mid.SetLocalRotation(20);
                 body.SetParent(&mid, false);
                 feeler.SetParent(&mid, false);
                 a.fist->Object().SetParent(&mid);
             }
             // `mid` is created in frame 10, and the lookup below dereferences it.
             if (f < 10) return;
             SceneObject& mid = *root.FindChild("mid");
             if (f == 25) mid.SetLocalScale({0.5f, 2, 1});
             // Triggers only: a solid's fixture moves with its body, which an object outside it does not.
             if (f == 35) body.SetParent(&a.bodies[1]->Object());
             // `fighters` has no body of its own, so this takes the fist out from under body 0
             // until frame 60.
             if (f == 40) a.fist->Object().SetParent(a.fighters);
             if (f == 55) body.SetParent(&mid);
             if (f == 60) a.fist->Object().SetParent(&mid, false);
             if (f >= 65) mid.SetLocalPosition({0.01f * static_cast<float>(f - 65), 0, 0});
         }},
        {"circles taken out while waiting to be looked at, destroyed, and put back",
         [](Arena& a, int f) {
             if (f == 10) {
                 // The radius changes and the circle leaves before a step has run, so the next
                 // step must cope with a changed circle that is no longer there.
                 a.feelers[0]->SetRadius(0.6f);
                 a.feelers[0]->SetEnabled(false);
             }
             if (f == 12) a.feelers[1]->SetEnabled(false);  // no moving solid left
             if (f == 14) a.feelers[0]->SetEnabled(true);
             if (f == 16) a.feelers[1]->SetEnabled(true);
             if (f == 30) a.bodies[1]->SetBodyType(RigidBody2D::Type::Static);
             if (f == 32) a.bodies[1]->SetBodyType(RigidBody2D::Type::Dynamic);
             if (f == 34) a.bodies[0]->SetBodyType(RigidBody2D::Type::Static);
             if (f == 36) a.bodies[0]->SetBodyType(RigidBody2D::Type::Dynamic);
             if (f == 50) {
                 // Here the whole object is destroyed with its circle; at frame 60 just the
                 // component goes and its object stays.
                 CircleCollider2D* fist = std::exchange(a.fist, nullptr);
                 fist->SetRadius(0.4f);
                 a.Drop(fist);
                 a.scene.Destroy(fist->Object());
                 a.scene.FlushDestroyed();
             }
             if (f == 60) {
                 // Read before Drop, which erases this entry from `triggers`.
                 CircleCollider2D* trigger = a.triggers[1];
                 trigger->SetOffset({0.1f, 0});
                 a.Drop(trigger);
                 a.scene.Destroy(*trigger);
                 a.scene.FlushDestroyed();
             }
         }},
        {"bodies moved by code",
         [](Arena& a, int f) {
             if (f % 10 == 3) a.bodies[0]->Object().SetPosition({static_cast<float>(f) * 0.05f, 0.9f, 0});
             // Set in frames 7, 17 and so on and null in the others, so the solid is excused for
             // the one step of its move and checked again at the next.
             a.movedToAPoint = f % 10 == 7 ? a.bodies[1] : nullptr;
             if (f % 10 == 7) a.bodies[1]->MovePosition({2 - static_cast<float>(f) * 0.03f, 1.1f});
         }},
    };
    // Short lists are walked as they are; long ones fetching ahead.
    for (int crowd : {0, 140})
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SCOPED_TRACE(crowd);
        Arena a(crowd);
        for (int f = 0; f < 90; ++f) {
            SCOPED_TRACE(f);
            // Over 90 steps this carries body 0 by 2.25 to the right and 1.8 up, through the row
            // at y = 1.2. It comes before the case acts, so a change of type in the same frame
            // follows the velocity.
            a.bodies[0]->SetVelocity({1.5f, 1.2f});
            a.bodies[1]->SetVelocity({-1, 0.8f});
            k.act(a, f);
            // Taken before the step, from the transforms it starts with; afterwards the bodies
            // have moved on and the contacts would be compared with the wrong positions.
            PairSet expected = a.Scan();
            a.world->Step(kDt);
            EXPECT_EQ(a.touching, expected);
            a.ExpectFixturesFollow();
            // Once the sets differ, later frames would mostly repeat the same failure.
            if (a.touching != expected) break;
        }
    }
}
