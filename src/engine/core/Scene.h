#pragma once
// The scene: owns every object and engine system and runs the frame loop.
//
// Frame order (stable; gameplay relies on "the same frame" and "the next frame"):
//   1. Input systems; the HTTP client advances its transfers and runs the call-backs of finished ones.
//   2. Every active component: OnStart once, then OnUpdate, in the order the components were added.
//   3. Timed sequences whose wait is over (frames, scaled and real seconds, conditions, other sequences).
//   4. Physics fixed steps; trigger contacts delivered after each step.
//   5. Every active component's OnLateUpdate, then tweens.
//   6. End-of-frame waits.
//   7. Rendering (no renderer in headless runs).
//   8. Objects and components destroyed during the frame are freed.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ComponentStore.h"
#include "engine/core/SceneObjectStore.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The most recently created scene still alive (the game has one at a time).
    static Scene* Current();

    SceneObject& Root() { return *root_; }
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // An active object by name, searched depth-first from the root; nullptr if none.
    SceneObject* Find(std::string_view name) const;
    // Any object by name, active or not.
    SceneObject* FindAny(std::string_view name) const;
    // Deferred to the end of the frame; the object stops taking part at once.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Frees what was destroyed (the frame loop calls this; tests may too).
    void FlushDestroyed();

    void Tick(float realSeconds);
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    CoroutineScheduler& Coroutines() { return coroutines_; }
    // The scene's typed events (see EventBus.h for the delivery order).
    EventBus& Events() { return events_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        systemLookups_.clear();
        return ref;
    }
    // The first system that is a T, or nullptr; each answer is kept until a system is added.
    template <class T>
    T* GetSystem() const {
        for (const auto& [type, found] : systemLookups_)
            if (type == &typeid(T)) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& s : systems_)
            if ((result = dynamic_cast<T*>(s.get()))) break;
        systemLookups_.emplace_back(&typeid(T), result);
        return result;
    }

    size_t ComponentCount() const { return components_.size() - registryHoles_; }

private:
    friend class SceneObject;
    friend class Component;
    // The components one frame phase visits: exactly those active, enabled and overriding the phase's
    // call-back (and, for the update, any not started yet), in registration order. Components that join
    // wait in `added` until the phase runs; one that leaves leaves a hole that keeps its order, so an
    // entry is found by its order. The walk itself merges the joiners and closes the holes, writing the
    // list anew, so no frame copies the list twice.
    struct Entry {
        uint64_t order;
        Component* component;  // nullptr: a hole
    };
    struct PhaseList {
        std::vector<Entry> items;
        std::vector<Component*> added;
        size_t holes = 0;
        // The walk's buffers: the joiners in order, the list being written and the components that joined
        // during the walk (a min-heap by registration order).
        std::vector<Entry> joining, next;
        std::vector<Component*> joined;
        // While the walk writes `next`: items before `read` are in it already.
        bool rewriting = false;
        size_t read = 0;
        size_t nextHoles = 0;
        uint8_t epoch = 0;  // rewrites so far, modulo 256
    };
    enum : int { kUpdateList = 0, kLateUpdateList = 1 };

    void Register(Component* component);
    void Unregister(Component* component);
    // Puts the component into or takes it out of the phase lists after a change of its state.
    void Relist(Component& component);
    // Gives a component coming back its old place in the list when the place is still there.
    bool Refill(Component& component, int list);
    void WakeAt(Component& component, int64_t frame);
    void CancelWake(Component& component);
    // Wakes the components resting until this frame.
    void WakeDue();
    bool UpdatePassed(const Component& component) const {
        return updateWalk_ == Walk::Done || (updateWalk_ == Walk::Walking && updateCursor_ >= component.order_);
    }
    bool Wants(const Component& component, int list) const;
    void Unlist(Component& component, int list);
    static Entry* Locate(std::vector<Entry>& entries, size_t from, Component& c, int list, uint8_t epoch);
    static void Place(Component& c, int list, size_t place, uint8_t epoch) {
        c.listPlace_[list] = static_cast<uint32_t>(place);
        c.listEpoch_[list] = epoch;
    }
    static void DropWake(std::vector<Component*>& slot, size_t i);
    void TakeJoiners(PhaseList& list, int index);
    static inline void FetchAhead(const std::vector<Entry>& entries, size_t at);
    template <class Visit>
    void VisitList(int index, Visit visit);
    void RunPhase(FramePhase phase);
    void UpdateComponents();
    void LateUpdateComponents();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);

    EventBus events_;
    CoroutineScheduler coroutines_;
    // Before the root: the objects and their components go first.
    SceneObjectStore objects_{sizeof(SceneObject)};
    ComponentStore componentStore_;
    std::unique_ptr<SceneObject> root_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    mutable std::vector<std::pair<const std::type_info*, void*>> systemLookups_;
    std::vector<Component*> components_;   // every registered component; holes until compacted
    size_t registryHoles_ = 0;
    uint64_t nextOrder_ = 1;
    PhaseList lists_[2];
    // Components resting until a frame, filed by the frame modulo the wheel's size.
    static constexpr size_t kWakeWheel = 256;
    std::vector<Component*> wakes_[kWakeWheel];
    // Where this frame's update walk stands: the order of the component it visits last.
    enum class Walk : uint8_t { Before, Walking, Done };
    Walk updateWalk_ = Walk::Done;
    uint64_t updateCursor_ = 0;
    std::vector<SceneObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    bool paused_ = false;
    bool tearingDown_ = false;
    Scene* previous_ = nullptr;
};

}  // namespace engine
