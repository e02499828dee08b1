#pragma once
// Base of every behaviour attached to a scene object, with one virtual per engine call-back. Timed
// sequences started here belong to the component and end when its object is deactivated or destroyed.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Task.h"

namespace engine {

class SceneObject;
class Scene;
class CircleCollider2D;
class CoroutineScheduler;
struct ScheduledRoutine;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    // Components live in their scene's ComponentStore (SceneObject::AddComponent makes them there);
    // one made with a plain `new` comes from the heap. Either is freed with `delete`.
    static void* operator new(std::size_t bytes, Scene& scene);
    static void* operator new(std::size_t bytes, std::align_val_t alignment, Scene& scene);
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* memory, Scene& scene) noexcept;  // the constructor threw
    static void operator delete(void* memory, std::align_val_t alignment, Scene& scene) noexcept;
    static void operator delete(void* memory) noexcept;
    static void operator delete(void* memory, std::align_val_t alignment) noexcept;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const { return *scene_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && !destroyed_ && objectActive_; }
    bool IsDestroyed() const { return destroyed_; }
    static constexpr int64_t kMaxRestFrames = 255;  // how far ahead RestUntilFrame may wake

    Coroutine StartCoroutine(Task task);
    void StopCoroutine(Coroutine& routine);
    void StopAllCoroutines();
    // Stops the sequence held in `slot` (if it runs) and starts `task` in its place.
    void RestartCoroutine(Coroutine& slot, Task task);

    template <class T>
    T* GetComponent() const;
    // This component as a T (its class or a base), or nullptr: what dynamic_cast answers, looked up
    // once per pair of classes.
    template <class T>
    T* As();

    // Call-backs, in the order the engine makes them. See Scene.h for the frame order.
    virtual void OnCreate() {}                        // once, when the object is first active
    virtual void OnEnable() {}                        // each time it becomes active and enabled
    virtual void OnStart() {}                         // once, before its first OnUpdate
    virtual void OnUpdate() {}                        // every frame
    virtual void OnLateUpdate() {}                    // every frame, after physics
    virtual void OnTriggerEnter(CircleCollider2D&) {} // a trigger of this object began touching another
    virtual void OnTriggerExit(CircleCollider2D&) {}
    virtual void OnDisable() {}                       // each time it stops being active and enabled
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnDestroy() {}                       // once, before it is freed

protected:
    Component() = default;

    // A resting component has nothing to do in its per-frame call-backs: it leaves the frame's lists
    // (OnStart still runs) until it is woken, and costs the frame nothing meanwhile.
    void SetResting(bool resting);
    bool Resting() const { return resting_; }
    // Rests until the update of frame `frame` (a Time::Frame() value): the scene wakes it before that
    // frame's update walk, so it takes part at its registration place as if it had never rested. A frame
    // not after this one means no rest; one further than kMaxRestFrames ahead is brought in to that. Any
    // SetResting cancels the wake.
    void RestUntilFrame(int64_t frame);
    // Whether this frame's update walk has reached this component's place (its update, if it takes part,
    // has run or is running), whether it takes part or not: false in the input phase and until the walk
    // gets there, true from then to the end of the frame.
    bool UpdatePassed() const;

    // The frame phases a component class takes part in, found from the call-backs it overrides.
    enum Phases : uint8_t { kUpdatePhase = 1, kLateUpdatePhase = 2 };
    // A small number for each component class, given when the first one is added.
    template <class T>
    static uint16_t ClassIdOf() {
        static const uint16_t id = nextClassId_++;
        return id;
    }
    template <class T>
    static constexpr uint8_t PhasesOf() {
        return (std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()> ? 0 : kUpdatePhase) |
               (std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()> ? 0 : kLateUpdatePhase);
    }

private:
    friend class SceneObject;
    friend class Scene;
    friend class CoroutineScheduler;
    static constexpr int kPhaseLists = 2;
    static inline uint16_t nextClassId_ = 1;
    // Packed into 72 bytes (derived classes lay their hot fields out from there); what the frame's walks
    // and the rest/wake calls read (the vtable, the flags, the scene) shares the first line.
    struct ListState {
        bool inList : 1 = false;  // has its entry in the phase list
        bool listed : 1 = false;  // wanted in the phase list (in it or waiting to join)
        bool queued : 1 = false;  // has entries waiting to join
    };
    uint16_t classId_ = 0;  // 0: not added through AddComponent
    uint8_t phases_ = kUpdatePhase | kLateUpdatePhase;
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    bool destroyed_ : 1 = false;
    bool resting_ : 1 = false;
    bool objectActive_ : 1 = false;  // its object's ActiveInHierarchy(), kept by the object
    ListState listState_[kPhaseLists] = {};
    // The rewrite of each phase list (modulo 256) its place was written in: an older one means the
    // place is stale and a hole left there is gone.
    uint8_t listEpoch_[kPhaseLists] = {};
    SceneObject* object_ = nullptr;
    // Place in the scene: registration order, index in its registry and its state in the phase lists.
    uint64_t order_ = 0;
    uint32_t registryIndex_ = 0;
    uint32_t wakePlace_ = 0;                 // its index in the wake wheel's slot while a wake is filed
    uint32_t listPlace_[kPhaseLists] = {};   // where its entry was last put in a phase list (checked on use)
    Scene* scene_ = nullptr;                 // set when it is registered
    ScheduledRoutine* routines_ = nullptr;   // its running timed sequences, in start order
    int64_t wakeFrame_ = 0;                  // the frame whose update wakes it from resting, 0: none
};
static_assert(sizeof(void*) != 8 || sizeof(Component) == 72, "fighters lay out their per-frame fields from byte 72 on");

template <class T>
T* Component::As() {
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        // Per class id: the offset from the component to its T part, or a mark for "not a T" or "unknown".
        constexpr ptrdiff_t kUnknown = std::numeric_limits<ptrdiff_t>::min();
        constexpr ptrdiff_t kNotA = std::numeric_limits<ptrdiff_t>::max();
        thread_local std::vector<ptrdiff_t> offsets;
        if (classId_ == 0) return dynamic_cast<T*>(this);
        if (classId_ >= offsets.size()) offsets.resize(classId_ + 1u, kUnknown);
        ptrdiff_t& offset = offsets[classId_];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(this);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(this) : kNotA;
        }
        if (offset == kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
    }
}

}  // namespace engine

#include "engine/core/SceneObject.h"  // defines Component::GetComponent
