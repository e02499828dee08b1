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
    for (PhaseList& list : lists_) list = {};
    root_.reset();
    systemLookups_.clear();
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
    Relist(component);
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
    // Compacted once holes are half of it: linear over the frames that free components.
    if (registryHoles_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
        registryHoles_ = 0;
    }
}

void Scene::Register(Component* component) {
    component->order_ = nextOrder_++;
    component->registryIndex_ = components_.size();
    components_.push_back(component);
}

void Scene::Unregister(Component* component) {
    size_t i = component->registryIndex_;
    if (i < components_.size() && components_[i] == component) {
        components_[i] = nullptr;
        ++registryHoles_;
    }
    if (tearingDown_) return;
    for (int list = 0; list < Component::kPhaseLists; ++list) {
        Unlist(*component, list);
        if (component->queued_[list]) std::erase(lists_[list].added, component);
        component->queued_[list] = false;
    }
}

bool Scene::Wants(const Component& c, int list) const {
    if (!c.IsActiveAndEnabled()) return false;
    if (list == kUpdateList) return !c.started_ || (c.phases_ & Component::kUpdatePhase);
    return c.phases_ & Component::kLateUpdatePhase;
}

void Scene::Relist(Component& c) {
    if (tearingDown_) return;
    for (int list = 0; list < Component::kPhaseLists; ++list) {
        bool want = Wants(c, list);
        if (want == c.listed_[list]) continue;
        if (!want) {
            Unlist(c, list);
            continue;
        }
        c.listed_[list] = true;
        lists_[list].added.push_back(&c);
        c.queued_[list] = true;
    }
}

void Scene::Unlist(Component& c, int list) {
    c.listed_[list] = false;
    int32_t& slot = c.slot_[list];
    if (slot < 0) return;
    lists_[list].items[static_cast<size_t>(slot)] = nullptr;
    ++lists_[list].holes;
    slot = -1;
}

// Joins the waiting components in registration order and closes the holes, in one linear pass.
void Scene::Merge(PhaseList& list, int index) {
    if (list.added.empty() && list.holes * 4 <= list.items.size()) return;
    std::vector<Component*> joining;
    joining.reserve(list.added.size());
    for (Component* c : list.added) {
        c->queued_[index] = false;
        if (!c->listed_[index] || c->slot_[index] != -1) continue;
        c->slot_[index] = -2;  // taken once, though it may wait more than once
        joining.push_back(c);
    }
    list.added.clear();
    std::sort(joining.begin(), joining.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    std::vector<Component*> merged;
    merged.reserve(list.items.size() - list.holes + joining.size());
    auto take = [&](Component* c) {
        c->slot_[index] = static_cast<int32_t>(merged.size());
        merged.push_back(c);
    };
    size_t j = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        while (j < joining.size() && joining[j]->order_ < c->order_) take(joining[j++]);
        take(c);
    }
    while (j < joining.size()) take(joining[j++]);
    list.items = std::move(merged);
    list.holes = 0;
}

// Visits the list in registration order. Components that join while it runs are visited too when they
// come after the one running and were registered before the phase began, as a walk over every
// registered component would do; components registered meanwhile wait for the next frame.
template <class Visit>
void Scene::VisitList(int index, Visit visit) {
    PhaseList& list = lists_[index];
    Merge(list, index);
    const uint64_t limit = nextOrder_;
    uint64_t cursor = 0;
    size_t i = 0, seen = 0;
    auto later = [](Component* a, Component* b) { return a->order_ > b->order_; };
    std::vector<Component*> joined;  // a min-heap by registration order
    while (true) {
        for (; seen < list.added.size(); ++seen)
            if (Component* c = list.added[seen]; c->order_ > cursor && c->order_ < limit) {
                joined.push_back(c);
                std::push_heap(joined.begin(), joined.end(), later);
            }
        while (i < list.items.size() && !list.items[i]) ++i;
        Component* next = i < list.items.size() ? list.items[i] : nullptr;
        if (!joined.empty() && (!next || joined.front()->order_ < next->order_)) {
            next = joined.front();
            std::pop_heap(joined.begin(), joined.end(), later);
            joined.pop_back();
        } else if (next) {
            ++i;
        } else {
            break;
        }
        if (next->order_ <= cursor) continue;  // waited twice
        cursor = next->order_;
        visit(*next);
    }
}

void Scene::RunPhase(FramePhase phase) {
    // By index: a system may add another while it runs (created on first use).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(phase);
}

void Scene::UpdateComponents() {
    VisitList(kUpdateList, [this](Component& c) {
        if (!c.IsActiveAndEnabled()) return;
        if (!c.started_) {
            c.started_ = true;
            c.OnStart();
            Relist(c);
            if (!c.IsActiveAndEnabled()) return;
        }
        if (c.phases_ & Component::kUpdatePhase) c.OnUpdate();
    });
}

void Scene::LateUpdateComponents() {
    VisitList(kLateUpdateList, [](Component& c) {
        if (c.started_ && c.IsActiveAndEnabled()) c.OnLateUpdate();
    });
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
