#pragma once
// A scene object: name, tag, active flag, ordered children, a 2D transform (with the full Euler angles
// kept) and its components. The scene owns every object; parents own their children. Objects live in
// their scene's SceneObjectStore (Scene::CreateObject makes them); the fields a transform read needs come
// first, in the object's first two cache lines.
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentStore.h"
#include "engine/core/Math.h"
#include "engine/core/Prefetch.h"

namespace engine {

class Component;
class Scene;
class TransformWatch;

class alignas(64) SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    static void* operator new(std::size_t size, Scene& scene);
    static void operator delete(void* slot, Scene& scene);  // the constructor threw
    static void operator delete(SceneObject* object, std::destroying_delete_t);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& GetScene() const { return *scene_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnCreate/OnEnable or OnDisable synchronously through the subtree.
    void SetActive(bool active);

    // Hierarchy
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_.at(index); }
    int SiblingIndex() const;
    // Moves this object under a new parent (nullptr: the scene root), keeping its world position if asked.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* FindChild(std::string_view path) const;
    // Depth-first search of the subtree (this object excluded), inactive objects included.
    SceneObject* FindDescendant(std::string_view name) const;
    // The n-th ancestor (1 = parent), or nullptr.
    SceneObject* Ancestor(int generations) const;
    bool IsDescendantOf(const SceneObject& other) const;

    // Transform. Angles are degrees; only the z angle turns the object in the plane.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
    Vec3 LocalEulerAngles() const { return {eulerX_, eulerY_, angle_}; }
    void SetLocalEulerAngles(Vec3 e);
    float LocalRotation() const { return angle_; }
    void SetLocalRotation(float degrees) { SetLocalEulerAngles(Vec3{eulerX_, eulerY_, degrees}); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
    void SetLocalScale(float s) { Assign(localScale_, Vec3{s, s, s}); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;  // world z angle
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // TransformPoint of (0,0,0), (1,0,0) and (0,1,0), the same values, for the price of one call.
    std::array<Vec3, 3> WorldAxisPoints() const;
    Vec2 Up() const;  // the local +y axis in world space
    // Changes whenever the world transform of this object may have changed (its own or an ancestor's
    // local transform, or its parent); equal values mean an unchanged world transform.
    uint64_t TransformStamp() const;
    // The part of TransformStamp() this object's own transform and parent bring (its ancestors' left out).
    uint64_t OwnTransformStamp() const { return stamp_; }
    // Asks the cache for the lines the transform queries read (and, when `moving`, those SetPosition
    // writes), for passes over many objects that fetch a few entries ahead.
    void PrefetchTransform(bool moving = false) const {
        // parent_ through localScale_ are declared together: each of their lines once.
        const auto* first = reinterpret_cast<const std::byte*>(&parent_);
        PrefetchLines(first, static_cast<size_t>(reinterpret_cast<const std::byte*>(&localScale_ + 1) - first));
        Prefetch(&worldPosition_);
        if (moving) Prefetch(&setParentStamp_);
    }

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class TransformWatch;
    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActivate();
    void PropagateDeactivate();
    void RelistComponents();
    void RefreshHierarchyState();
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

    // A parent walk reads only the first cache line: the chain, the stamp, the local values and the
    // active flags (read by every component's update too).
    SceneObject* parent_ = nullptr;
    uint64_t stamp_ = 0;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float angle_ = 0;  // the local z angle
    uint32_t watchedBelow_ = 0;  // objects watched in this subtree, this one included
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool watchReported_ = false;
    mutable float trigAngle_ = 0, cos_ = 1, sin_ = 0;  // sine and cosine of the z angle
    // The second line: the points (0,0,0), (1,0,0), (0,1,0) mapped to the world and the world position,
    // each kept with the transform stamp it was worked out at.
    mutable uint64_t axesStamp_ = 0;
    mutable uint64_t positionStamp_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Vec3 axes_[3];
    // The last world position set and the parent's stamp then: the same input gives the same local position.
    uint64_t setParentStamp_ = 0;
    Vec3 setWorld_{}, setLocal_{};
    mutable float backAngle_ = 0, backCos_ = 1, backSin_ = 0;
    float eulerX_ = 0, eulerY_ = 0;  // the angles that do not turn the object in the plane
    // Only for watched objects.
    uint32_t watchIndex_ = 0, watchRefs_ = 0;
    TransformWatch* watch_ = nullptr;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline thread_local uint64_t transformClock_ = 0;

    void Assign(Vec3& field, Vec3 value) {
        if (field == value) return;
        field = value;
        Touch();
    }
    void Touch() {
        stamp_ = ++transformClock_;
        if (watchedBelow_ != 0) ReportMoved();
    }
    void ReportMoved();
    void CountWatched(uint32_t delta);  // added to this object's count and its ancestors' (wrapping)
    Vec2 Turned(Vec2 v) const;      // v turned by the local z angle
    Vec2 TurnedBack(Vec2 v) const;  // v turned by minus the local z angle
    Vec3 WalkUp(Vec3 local) const;  // this object's transform, then each ancestor's
    void WalkUp(Vec3* points, int count) const;
    const Vec3* KeptAxes() const;  // the three axis points, worked out again if the stamp moved
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(alignof(T) <= ComponentStore::kLargestAlignment, "components are aligned to 64 bytes at most");
    std::unique_ptr<T> component(new (*scene_) T(std::forward<Args>(args)...));
    T& ref = *component;
    ref.phases_ = Component::PhasesOf<T>();
    ref.classId_ = Component::ClassIdOf<T>();
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = c->template As<T>(); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = c->template As<T>(); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}


template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
