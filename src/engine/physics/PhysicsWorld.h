#pragma once
// The scene's 2D physics: bodies and solid circles on Box2D (no gravity, no sleeping); trigger circles
// outside it, in a grid of their own. Runs fixed steps in the physics phase of the frame. Each step
// finds which trigger contacts begin and end with the circles where they are as the step begins (when
// Box2D would update its own contacts), simulates, and then delivers them in the order the circles
// were created, the same in every build. A trigger touches any circle its filter meets except those of
// its own body; two circles that both sit still (on static bodies or on none) never touch. What sits
// still costs a step next to nothing: it is looked at again only when its transform stamp moves or
// something about it or its body changes.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/TriggerGrid.h"

class b2World;
class b2Body;

namespace engine {

class RigidBody2D;
class CircleCollider2D;
class SceneObject;

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase) override;
    // One fixed step: sync transforms, find trigger contacts, simulate, write back, deliver contacts.
    void Step(float dt);
    // The fixed steps begun so far; a step's contacts are delivered before the next one begins.
    uint64_t StepCount() const { return steps_; }
    int MaxStepsPerFrame() const { return maxSteps_; }
    void SetMaxStepsPerFrame(int steps) { maxSteps_ = steps; }

    b2World& World() { return *world_; }
    size_t BodyCount() const;

private:
    friend class RigidBody2D;
    friend class CircleCollider2D;
    struct Pair {
        CircleCollider2D* a;  // the one created first
        CircleCollider2D* b;
        uint64_t serialA, serialB;
    };
    struct Contact {
        Pair pair;
        bool begin;
    };
    // A circle that sits still (no body or a static one): only its transform stamp is looked at.
    struct Still {
        const SceneObject* object;
        uint64_t stamp;
        CircleCollider2D* circle;
    };
    // A circle on a moving body, with its object and body beside it for the passes to fetch ahead.
    struct Moving {
        CircleCollider2D* circle;
        const SceneObject* object;
        const RigidBody2D* body;
    };
    // A solid on a moving body, by when it joined; a circle gone leaves a hole until compacted.
    struct Solid : Moving {
        uint64_t joined;
    };
    using Circle = TriggerGrid::Circle;
    // Which categories the registered triggers or solids bring, counted per bit.
    struct Categories {
        int count[16] = {};
        uint16_t bits = 0;
        void Add(uint16_t category, int n);
    };

    // Asks the cache for what a pass will read of a body or circle (beyond the component itself).
    void FetchBodyAhead(size_t i, bool moving) const;
    static void FetchCircle(const Moving& circle, bool solid);
    static void FetchComponent(const RigidBody2D& body);
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    // The body's type, simulation or Box2D body changed: its circles are looked at again.
    void BodyChanged(RigidBody2D& body);
    void AddCollider(CircleCollider2D& collider);
    void RemoveCollider(CircleCollider2D& collider);
    // A collider became a trigger or a solid.
    void Retype(CircleCollider2D& collider);
    void Refilter(CircleCollider2D& collider, uint16_t oldCategory);
    void MarkDirty(CircleCollider2D& collider);
    void Classify(CircleCollider2D& collider);
    void Unclassify(CircleCollider2D& collider);
    void PollStill();
    void RefreshSolids();
    // The passes over circles take each circle's object from its record (the component's own first
    // line is not read); `object` is always the collider's object.
    void RefreshMovingSolid(CircleCollider2D& collider, const SceneObject& object);
    std::vector<Solid>::iterator FindSolid(uint64_t joined);
    void RefreshFixture(CircleCollider2D& collider, const SceneObject& object);
    void SyncFixture(CircleCollider2D& collider, const SceneObject& object);
    Vec2 BodyPosition(const CircleCollider2D& collider, const b2Body& body) const;
    static bool ShapeChanged(const CircleCollider2D& collider, Vec2 local, float radius);
    bool AtBodyOrigin(const CircleCollider2D& collider, const SceneObject& object) const;
    void ReadTop(RigidBody2D& body, const SceneObject& object);
    bool TopRead(const CircleCollider2D& collider) const;
    uint64_t StampOf(const CircleCollider2D& collider, const SceneObject& object) const;
    float RadiusOf(const CircleCollider2D& collider, const SceneObject& object) const;
    void CompactBodies();
    void DestroyFixture(CircleCollider2D& collider);
    void DestroyStaticBody(CircleCollider2D& collider);
    b2Body* StaticBodyFor(CircleCollider2D& collider);
    void PlaceTriggers();
    void PlaceInGrid(CircleCollider2D& collider, const SceneObject& object);
    void Unlist(CircleCollider2D& collider);
    static Vec2 TriggerCenter(const CircleCollider2D& collider, const SceneObject& object);
    static Circle AsCircle(CircleCollider2D& collider, bool moves);
    bool Touch(const Circle& a, const Circle& b) const;
    void Found(const Circle& a, const Circle& b);
    void FindSolidsNear(const Circle& trigger);
    void FindTriggerContacts();
    void Deliver();

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;  // the static body of the circles without a rigid body
    // Bodies in Box2D, in the order they joined, with what the step's passes go to from them; removed
    // ones leave holes (no component) until compacted.
    struct Body {
        RigidBody2D* rb = nullptr;
        b2Body* body = nullptr;
        SceneObject* object = nullptr;
    };
    std::vector<Body> bodies_;
    size_t bodyHoles_ = 0;
    // Every registered circle is in one of these: still ones polled for moves, moving triggers, moving
    // solids (in joining order, so Box2D sees their fixtures made and moved in the same order).
    std::vector<Still> still_;
    TransformWatch stillWatch_;  // the still circles' objects
    std::vector<CircleCollider2D*> polled_;
    std::vector<Moving> movingTriggers_;
    std::vector<Solid> movingSolids_;
    size_t solidHoles_ = 0;
    // Circles to look at this step (moved, resized, retyped, their body changed; a circle gone leaves a
    // null), and the solids of them.
    std::vector<CircleCollider2D*> dirty_, working_, dirtySolids_;
    uint64_t joins_ = 0;
    Categories triggerCategories_, solidCategories_;
    TriggerGrid grid_;
    // This step's searchers: listed triggers that move, solids that move and may meet a trigger.
    std::vector<TriggerGrid::Id> searchingTriggers_;
    std::vector<CircleCollider2D*> searchingSolids_;
    std::vector<Pair> touching_, found_;  // sorted by the serials of a, then b
    std::vector<Contact> pending_, delivering_;
    // The objects above the last body read at the step's start: their largest stamp, all unit scales.
    struct Above {
        const SceneObject* parent = nullptr;
        uint64_t stamp = 0;
        bool unit = true;
    } above_;
    uint64_t steps_ = 0;
    bool refreshing_ = false;  // the step is refreshing fixtures and trigger places
    float accumulator_ = 0;
    int maxSteps_ = 4;
};

}  // namespace engine
