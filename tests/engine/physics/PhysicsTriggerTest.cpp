/*
 * Checks which circles physics reports to each other as trigger contacts, and when. The fixture
 * builds a scene with a physics system, and small fighters made of a body circle and a fist circle
 * under one rigid body. Each test places or moves objects, runs whole frames, then reads the tags
 * its logging components gathered from the enter callbacks. Moves show up in the logs only after
 * frames have run, so a circle must spend a frame apart before the same pair can start a new
 * contact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {
// Used both as the fixed step and as the length of each tick, so movement per frame is easy to
// work out: a velocity of 6 gives 6 / 60 = 0.1 units.
constexpr float kDt = 1.0f / 60;

// Keeps the other object's tag for each contact begun, in the order of the calls. A contact that
// merely lasts adds nothing, so the length of the list counts separate touches.
class TriggerLog : public Component {
public:
    std::vector<std::string> hits;
    void OnTriggerEnter(CircleCollider2D& other) override { hits.push_back(other.Object().Tag()); }
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    PhysicsTriggerTest() {
        // The scene member already exists when this body runs, but no tick has happened yet, so
        // the first frame already uses this step.
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
    }
    // A body with its circle on a child, like a fighter.
    SceneObject& Fighter(const std::string& name, Vec2 at) {
        // The root stays inactive until its circles have their trigger flag, radius and tag, so
        // physics never meets a half-configured fighter.
        SceneObject& root = scene.CreateObject(name, nullptr, false);
        root.SetLocalPosition(at);
        root.AddComponent<RigidBody2D>();
        SceneObject& body = scene.CreateObject("body", &root);
        body.SetTag("Cat");
        auto& c = body.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.5f);
        body.AddComponent<TriggerLog>();
        SceneObject& fist = scene.CreateObject("fist", &root);
        fist.SetTag("Punch");
        auto& f = fist.AddComponent<CircleCollider2D>();
        f.SetTrigger(true);
        // Fist and body both sit at the root's origin and overlap from the start. The first test
        // still expects an empty fist log, so circles under the same rigid body must not report
        // each other.
        f.SetRadius(0.2f);
        fist.AddComponent<TriggerLog>();
        root.SetActive(true);
        return root;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    Scene scene;
};
}  // namespace

TEST_F(PhysicsTriggerTest, FistMovedByCodeHitsWhereItIsAndBothSidesHearOnce) {
    SceneObject& a = Fighter("a", {0, 0});
    SceneObject& b = Fighter("b", {3, 0});
    Frames(2);
    auto* fist = a.FindChild("fist");
    auto* victim = b.FindChild("body");
    EXPECT_TRUE(fist->GetComponent<TriggerLog>()->hits.empty());
    // The fist's right edge is now at 2.4 + 0.2 = 2.6, past the left edge of b's body at 3 - 0.5 =
    // 2.5. The two fists stay apart, 0.6 between centres against radii adding up to 0.4, so "Cat"
    // is the only tag expected even over five frames.
    fist->SetLocalPosition({2.4f, 0, 0});  // reaches b's body circle
    Frames(5);
    EXPECT_EQ(fist->GetComponent<TriggerLog>()->hits, (std::vector<std::string>{"Cat"}));
    EXPECT_EQ(victim->GetComponent<TriggerLog>()->hits, (std::vector<std::string>{"Punch"}));
    // The frames run with the fist back home end the contact. Without them the fist would never be
    // seen apart and the second reach would add no event.
    fist->SetLocalPosition({0, 0, 0});
    Frames(2);
    fist->SetLocalPosition({2.4f, 0, 0});
    Frames(2);
    EXPECT_EQ(victim->GetComponent<TriggerLog>()->hits.size(), 2u);  // a new touch is a new event
}

TEST_F(PhysicsTriggerTest, DisabledOrDeactivatedCollidersDoNotTouchAndComeBack) {
    SceneObject& a = Fighter("a", {0, 0});
    // At 0.5 apart, b's body overlaps both a's body (radii sum 1.0) and a's fist (0.7). The test
    // compares counts before and after rather than fixing a number.
    SceneObject& b = Fighter("b", {0.5f, 0});
    Frames(2);
    auto* log = b.FindChild("body")->GetComponent<TriggerLog>();
    size_t touches = log->hits.size();
    EXPECT_GT(touches, 0u);
    a.SetActive(false);
    Frames(2);
    a.SetActive(true);
    Frames(2);
    EXPECT_GT(log->hits.size(), touches);
    touches = log->hits.size();
    // Both of a's circles must go, since either one alone reaches b's body. Switching b off and on
    // afterwards would start any remaining touch again, so an unchanged count shows that none is
    // left.
    a.FindChild("body")->GetComponent<CircleCollider2D>()->SetEnabled(false);
    a.FindChild("fist")->GetComponent<CircleCollider2D>()->SetEnabled(false);
    b.SetActive(false);
    b.SetActive(true);
    Frames(3);
    EXPECT_EQ(log->hits.size(), touches);
}

TEST_F(PhysicsTriggerTest, BodyVelocityMovesObjectAndCodeTeleportIsTakenOver) {
    SceneObject& a = Fighter("a", {0, 0});
    auto* rb = a.GetComponent<RigidBody2D>();
    rb->SetVelocity({6, 0});
    Frames(60);
    EXPECT_NEAR(a.Position().x, 6, 0.2);
    // Physics last had the body near x = 6. The object's new position must win over that one, and
    // the velocity is cleared because a single frame at 6 would add 0.1, far beyond the tolerance.
    a.SetPosition({-5, -5, 0});
    rb->SetVelocity({});
    Frames(1);
    EXPECT_NEAR(a.Position().x, -5, 1e-4);
    rb->MovePosition({1, 1});
    Frames(1);
    EXPECT_NEAR(a.Position().y, 1, 1e-4);
}

TEST_F(PhysicsTriggerTest, ContactHandlerMayDeactivateObjectsSafely) {
    class Killer : public Component {
    public:
        // Runs inside the contact callback and switches off the whole fighter, not just the circle
        // touched. The touched object must have a parent, as a fighter's body and fist do.
        void OnTriggerEnter(CircleCollider2D& other) override { other.Object().Parent()->SetActive(false); }
    };
    SceneObject& a = Fighter("a", {0, 0});
    a.FindChild("fist")->AddComponent<Killer>();
    // At 0.3 apart, a's fist overlaps b's body (radii sum 0.7) and b's fist (0.4), so b can be
    // switched off while another contact with it is still due.
    SceneObject& b = Fighter("b", {0.3f, 0});
    Frames(3);
    EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(PhysicsTriggerTest, AKinematicBodysTriggerTouchesStaticTriggersOnceOnBothSides) {
    SceneObject& dasher = Fighter("dasher", {-3, 0});
    dasher.GetComponent<RigidBody2D>()->SetKinematic(true);
    SceneObject& piece = scene.CreateObject("piece", nullptr, false);
    piece.SetTag("Piece");
    piece.SetLocalPosition({0, 0, 0});
    piece.AddComponent<RigidBody2D>().SetBodyType(RigidBody2D::Type::Static);
    auto& trigger = piece.AddComponent<CircleCollider2D>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.15f);
    auto& pieceLog = piece.AddComponent<TriggerLog>();
    piece.SetActive(true);
    Frames(2);
    EXPECT_TRUE(pieceLog.hits.empty());
    for (int i = 0; i < 30; ++i) {  // sweep across the piece and out the other side
        // Moves 0.2 a frame from -3 to 2.8. The body circle touches within 0.5 + 0.15 = 0.65,
        // first at i = 12 (x = -0.6), and the fist within 0.35, first at i = 14 (x = -0.2). That
        // is why "Cat" comes before "Punch".
        dasher.GetComponent<RigidBody2D>()->MovePosition({-3.0f + 0.2f * static_cast<float>(i), 0});
        Frames(1);
    }
    EXPECT_EQ(pieceLog.hits, (std::vector<std::string>{"Cat", "Punch"}));  // the body circle and the fist
    EXPECT_EQ(dasher.FindChild("body")->GetComponent<TriggerLog>()->hits, (std::vector<std::string>{"Piece"}));
}

TEST_F(PhysicsTriggerTest, ContactsOfOneStepArriveInCreationOrderAndABigCircleMeetsEachOnce) {
    SceneObject& big = scene.CreateObject("big", nullptr, false);
    // Far enough away that its span, 35 to 45, touches none of the small circles during the first
    // frames.
    big.SetLocalPosition({40, 0, 0});
    big.AddComponent<RigidBody2D>();
    auto& wide = big.AddComponent<CircleCollider2D>();
    wide.SetTrigger(true);
    wide.SetRadius(5);  // spans many grid cells
    auto& bigLog = big.AddComponent<TriggerLog>();
    big.SetActive(true);
    // Created 1, 2, 3 but lying 3, 2, 1 from left to right.
    for (int i = 1; i <= 3; ++i) {
        SceneObject& rest = scene.CreateObject("rest", nullptr, false);
        rest.SetTag(std::to_string(i));
        rest.SetLocalPosition({3.0f - 2.0f * static_cast<float>(i), 1, 0});
        auto& c = rest.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.3f);
        rest.SetActive(true);
    }
    Frames(2);
    EXPECT_TRUE(bigLog.hits.empty());
    // One jump brings all three within reach together: the farthest, at (-3, 1), is about 3.2 from
    // the centre against 5 + 0.3. The contacts start in the same step, so the order can't come
    // from arrival times.
    big.SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(bigLog.hits, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(PhysicsTriggerTest, ASolidCircleOnAMovingBodyMeetsATriggerAndATriggerMadeSolidMeetsNoSolid) {
    SceneObject& mover = scene.CreateObject("mover", nullptr, false);
    mover.SetTag("Solid");
    mover.SetLocalPosition({-4, 0, 0});
    mover.AddComponent<RigidBody2D>();
    mover.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    mover.SetActive(true);
    SceneObject& gate = scene.CreateObject("gate", nullptr, false);
    auto& trigger = gate.AddComponent<CircleCollider2D>();
    trigger.SetTrigger(true);
    auto& gateLog = gate.AddComponent<TriggerLog>();
    gate.SetActive(true);
    mover.GetComponent<RigidBody2D>()->SetVelocity({60, 0});  // a metre a step
    Frames(6);
    EXPECT_EQ(gateLog.hits, (std::vector<std::string>{"Solid"}));
    mover.GetComponent<RigidBody2D>()->SetVelocity({});
    // The mover is taken back to the far side before the gate turns solid, and two frames pass at
    // rest, so the second run starts with the pair apart.
    mover.SetPosition({-4, 0, 0});
    trigger.SetTrigger(false);  // two solids: no trigger contact, a collision instead
    Frames(2);
    mover.GetComponent<RigidBody2D>()->SetVelocity({60, 0});
    // Unhindered, six steps of one unit would carry the mover from -4 to 2. Ending left of -0.9
    // means the solid gate held it, while the trigger log keeps its single entry.
    Frames(6);
    EXPECT_EQ(gateLog.hits.size(), 1u);
    EXPECT_LT(mover.Position().x, -0.9f);  // stopped by the gate
}

TEST_F(PhysicsTriggerTest, AMoverCrossingManyCellsMeetsAndLeavesEachRestingCircleOnceInTheOrderItReachesThem) {
    // Puts enters and exits into one list, so a late exit or a repeated enter shows up as a wrong
    // sequence.
    class Log : public Component {
    public:
        std::vector<std::string> events;
        void OnTriggerEnter(CircleCollider2D& other) override { events.push_back("+" + other.Object().Tag()); }
        void OnTriggerExit(CircleCollider2D& other) override { events.push_back("-" + other.Object().Tag()); }
    };
    struct Resting {
        const char* tag;
        Vec2 at;
        float radius;
        bool solid;
    };
    // On cell borders, just either side of them, on negative coordinates, one wider than a cell, and a
    // solid one (met through the simulation's own broad phase, not the grid).
    const std::vector<Resting> resting = {
        {"a", {-8.0f, 0.2f}, 0.1f, false},  {"b", {-6.01f, -0.3f}, 0.2f, false}, {"c", {-3.99f, 0}, 0.2f, false},
        {"d", {-0.5f, 1.4f}, 1.5f, false},  {"e", {2.0f, -0.35f}, 0.1f, false},  {"f", {5.0f, 0}, 0.3f, true},
        {"g", {7.99f, 0.45f}, 0.2f, false},
    };
    for (const Resting& r : resting) {
        SceneObject& o = scene.CreateObject(r.tag, nullptr, false);
        o.SetTag(r.tag);
        o.SetLocalPosition(r.at);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(!r.solid);
        c.SetRadius(r.radius);
        o.AddComponent<Log>();
        o.SetActive(true);
    }
    SceneObject& mover = scene.CreateObject("mover", nullptr, false);
    mover.SetTag("mover");
    mover.SetLocalPosition({-11, 0, 0});
    mover.AddComponent<RigidBody2D>().SetVelocity({6, 0});  // a tenth of a metre a step
    auto& probe = mover.AddComponent<CircleCollider2D>();
    probe.SetTrigger(true);
    probe.SetRadius(0.3f);
    auto& log = mover.AddComponent<Log>();
    mover.SetActive(true);
    // 240 frames at 0.1 carry the mover from -11 to about 13, well past the last circle at 7.99,
    // so its exit is recorded too.
    Frames(240);
    ASSERT_GT(mover.Position().x, 11);
    // Each circle is left before the next is reached, so signs alternate. For example, d touches
    // while the mover's x is between about -1.63 and 0.63, and e only from about 1.81 to 2.19.
    EXPECT_EQ(log.events, (std::vector<std::string>{"+a", "-a", "+b", "-b", "+c", "-c", "+d", "-d", "+e", "-e", "+f",
                                                    "-f", "+g", "-g"}));
    for (const Resting& r : resting)
        EXPECT_EQ(scene.Find(r.tag)->GetComponent<Log>()->events, (std::vector<std::string>{"+mover", "-mover"})) << r.tag;
}

TEST_F(PhysicsTriggerTest, AFilterChangedOnAListedTriggerTakesEffect) {
    SceneObject& a = Fighter("a", {0, 0});
    SceneObject& b = Fighter("b", {5, 0});
    Frames(2);
    auto* fist = a.FindChild("fist");
    auto* victim = b.FindChild("body");
    // Set after two frames have run, so physics already knows this circle and has to notice the
    // change on it.
    victim->GetComponent<CircleCollider2D>()->SetFilter(4, 4);  // no longer met by the fist's category
    fist->SetLocalPosition({4.4f, 0, 0});
    Frames(2);
    EXPECT_TRUE(victim->GetComponent<TriggerLog>()->hits.empty());
    // The fist withdraws before the filter is opened again, so the later touch begins under the
    // new filter.
    fist->SetLocalPosition({0, 0, 0});
    Frames(2);
    victim->GetComponent<CircleCollider2D>()->SetFilter(1, 0xFFFF);
    fist->SetLocalPosition({4.4f, 0, 0});
    Frames(2);
    EXPECT_EQ(victim->GetComponent<TriggerLog>()->hits, (std::vector<std::string>{"Punch"}));
}
