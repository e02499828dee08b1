#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
Scene* g_current = nullptr;

SceneObject* FindIn(const SceneObject& parent, std::string_view name, bool activeOnly) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        SceneObject& child = parent.Child(i);
        if (activeOnly && !child.ActiveInHierarchy()) continue;
        if (child.Name() == name) return &child;
        if (SceneObject* found = FindIn(child, name, activeOnly)) return found;
    }
    return nullptr;
}
}  // namespace

Scene* Scene::Current() { return g_current; }

Scene::Scene() : root_(std::make_unique<SceneObject>(*this, "<root>")), previous_(g_current) {
    root_->activeInHierarchy_ = true;
    g_current = this;
    Time::Reset();
}

Scene::~Scene() {
    tearingDown_ = true;
    // Components see OnDisable and OnDestroy while every other object still exists.
    while (root_->ChildCount() > 0) {
        SceneObject& last = root_->Child(root_->ChildCount() - 1);
        DestroyNow(last);
    }
    pendingComponents_.clear();
    pendingObjects_.clear();
    root_.reset();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    if (!parent) parent = root_.get();
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.parent_ = parent;
    ref.activeSelf_ = active;
    parent->children_.push_back(std::move(object));
    ref.activeInHierarchy_ = active && parent->activeInHierarchy_;
    return ref;
}

SceneObject* Scene::Find(std::string_view name) const { return FindIn(*root_, name, true); }
SceneObject* Scene::FindAny(std::string_view name) const { return FindIn(*root_, name, false); }

void Scene::Destroy(SceneObject& object) {
    if (object.pendingDestroy_ || &object == root_.get()) return;
    if (object.activeInHierarchy_) object.PropagateDeactivate();
    object.pendingDestroy_ = true;
    pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    if (component.created_ && component.enabled_ && component.object_->ActiveInHierarchy()) component.OnDisable();
    coroutines_.StopAll(&component);
    component.destroyed_ = true;
    pendingComponents_.push_back(&component);
}

void Scene::DestroyComponentNow(Component& component) {
    if (component.created_) component.OnDestroy();
    coroutines_.StopAll(&component);
    Unregister(&component);
    for (auto& s : systems_) s->OnComponentDestroyed(component);
}

void Scene::DestroyNow(SceneObject& object) {
    if (object.activeInHierarchy_) object.PropagateDeactivate();
    object.pendingDestroy_ = true;
    while (object.ChildCount() > 0) DestroyNow(object.Child(object.ChildCount() - 1));
    for (auto& c : object.components_) DestroyComponentNow(*c);
    object.components_.clear();
    for (auto& s : systems_) s->OnObjectDestroyed(object);
    if (object.parent_) object.parent_->DetachChild(&object);  // frees the object
}

void Scene::FlushDestroyed() {
    auto components = std::exchange(pendingComponents_, {});
    for (Component* c : components) {
        SceneObject* owner = c->object_;
        if (owner->pendingDestroy_) continue;  // goes with its object
        DestroyComponentNow(*c);
        std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
    }
    auto objects = std::exchange(pendingObjects_, {});
    // An object may be inside another destroyed one: free the outermost only.
    for (SceneObject* o : objects) {
        bool insideAnother = false;
        for (SceneObject* other : objects)
            if (other != o && o->IsDescendantOf(*other)) insideAnother = true;
        if (!insideAnother) DestroyNow(*o);
    }
    std::erase(components_, nullptr);
}

void Scene::Unregister(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) *it = nullptr;
}

void Scene::RunPhase(FramePhase phase) {
    // By index: a system may add another while it runs (created on first use).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(phase);
}

void Scene::UpdateComponents() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->OnStart();
            if (!components_[i] || !c->IsActiveAndEnabled()) continue;
        }
        c->OnUpdate();
    }
}

void Scene::LateUpdateComponents() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->OnLateUpdate();
    }
}

void Scene::Tick(float realSeconds) {
    if (paused_) return;
    Time::BeginFrame(realSeconds);
    RunPhase(FramePhase::Input);
    UpdateComponents();
    coroutines_.ResumeFrameWaits();
    RunPhase(FramePhase::Physics);
    LateUpdateComponents();
    RunPhase(FramePhase::Tweens);
    coroutines_.ResumeEndOfFrame();
    RunPhase(FramePhase::Render);
    FlushDestroyed();
}

void Scene::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->created_ && !c->destroyed_) c->OnAppPause(paused);
    for (auto& s : systems_) s->OnAppPause(paused);
}

}  // namespace engine
