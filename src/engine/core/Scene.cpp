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
    // Every component sees OnDisable while every object still exists, then the objects go, last first.
    for (size_t i = root_->ChildCount(); i-- > 0;) {
        SceneObject& child = root_->Child(i);
        if (child.activeInHierarchy_) child.PropagateDeactivate();
    }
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
    if (list == kUpdateList) return !c.started_ || ((c.phases_ & Component::kUpdatePhase) && !c.resting_);
    return (c.phases_ & Component::kLateUpdatePhase) && !c.resting_;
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
    if (!c.inList_[list]) return;
    c.inList_[list] = false;
    PhaseList& phase = lists_[list];
    auto it = std::lower_bound(phase.items.begin(), phase.items.end(), c.order_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (it == phase.items.end() || it->component != &c) return;
    it->component = nullptr;
    ++phase.holes;
}

// Joins the waiting components in registration order and closes the holes, in one linear pass over
// the list's entries.
void Scene::Merge(PhaseList& list, int index) {
    if (list.added.empty() && list.holes * 4 <= list.items.size()) return;
    list.joining.clear();
    for (Component* c : list.added) {
        c->queued_[index] = false;
        if (!c->listed_[index] || c->inList_[index]) continue;
        c->inList_[index] = true;  // taken once, though it may wait more than once
        list.joining.push_back({c->order_, c});
    }
    list.added.clear();
    if (list.joining.empty() && list.holes * 4 <= list.items.size()) return;
    std::sort(list.joining.begin(), list.joining.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    if (list.holes * 4 <= list.items.size() && (list.items.empty() || list.joining.front().order > list.items.back().order)) {
        list.items.insert(list.items.end(), list.joining.begin(), list.joining.end());
        return;
    }
    list.merged.clear();
    list.merged.reserve(list.items.size() - list.holes + list.joining.size());
    auto j = list.joining.begin();
    for (const Entry& e : list.items) {
        if (!e.component) continue;
        for (; j != list.joining.end() && j->order < e.order; ++j) list.merged.push_back(*j);
        list.merged.push_back(e);
    }
    list.merged.insert(list.merged.end(), j, list.joining.end());
    std::swap(list.items, list.merged);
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
        while (i < list.items.size() && !list.items[i].component) ++i;
        Component* next = i < list.items.size() ? list.items[i].component : nullptr;
        if (!joined.empty() && (!next || joined.front()->order_ < list.items[i].order)) {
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
        if ((c.phases_ & Component::kUpdatePhase) && !c.resting_) c.OnUpdate();
    });
}

void Scene::LateUpdateComponents() {
    VisitList(kLateUpdateList, [](Component& c) {
        if (c.started_ && !c.resting_ && c.IsActiveAndEnabled()) c.OnLateUpdate();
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
