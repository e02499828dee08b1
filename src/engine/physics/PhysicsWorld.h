#pragma once
// The scene's 2D physics on Box2D (no gravity, no sleeping). Runs fixed steps in the physics phase of the
// frame and delivers trigger contacts after each step, never while Box2D is locked. Box2D pairs no two
// bodies of which neither is dynamic; triggers of kinematic bodies are matched against static and
// kinematic ones here, so a kinematic body's triggers touch everything a dynamic body's would.
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/SceneSystem.h"

class b2World;
class b2Body;

namespace engine {

class RigidBody2D;
class CircleCollider2D;

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase) override;
    // One fixed step: sync transforms, simulate, write back, deliver contacts.
    void Step(float dt);
    int MaxStepsPerFrame() const { return maxSteps_; }
    void SetMaxStepsPerFrame(int steps) { maxSteps_ = steps; }

    b2World& World() { return *world_; }
    size_t BodyCount() const;

private:
    friend class RigidBody2D;
    friend class CircleCollider2D;
    class ContactQueue;
    struct Pair {
        CircleCollider2D* a;
        CircleCollider2D* b;
        bool begin;
    };

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(CircleCollider2D& collider);
    void RemoveCollider(CircleCollider2D& collider);
    void RefreshFixture(CircleCollider2D& collider);
    void SyncFixture(CircleCollider2D& collider);
    template <class T, class Reindex>
    static void Compact(std::vector<T*>& list, size_t& holes, Reindex reindex);
    void DestroyFixture(CircleCollider2D& collider);
    b2Body* StaticBodyFor(CircleCollider2D& collider);
    void FindKinematicContacts();
    void Deliver();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactQueue> contacts_;
    // In the order they joined; removed ones leave holes until compacted.
    std::vector<RigidBody2D*> bodies_;
    std::vector<CircleCollider2D*> colliders_;
    size_t bodyHoles_ = 0, colliderHoles_ = 0;
    std::vector<Pair> pending_;
    // Pairs in creation order of their colliders, so contacts are delivered in the same order in every build.
    struct BySerial {
        bool operator()(const std::pair<CircleCollider2D*, CircleCollider2D*>& l,
                        const std::pair<CircleCollider2D*, CircleCollider2D*>& r) const;
    };
    using TouchingSet = std::set<std::pair<CircleCollider2D*, CircleCollider2D*>, BySerial>;
    TouchingSet kinematicTouching_;
    float accumulator_ = 0;
    int maxSteps_ = 4;
};

}  // namespace engine
