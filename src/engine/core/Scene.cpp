#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Prefetch.h"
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

Scene::Scene() : root_(new (*this) SceneObject(*this, "<root>")), previous_(g_current) {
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
    for (auto& slot : wakes_) slot.clear();
    root_.reset();
    systemLookups_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    if (!parent) parent = root_.get();
    std::unique_ptr<SceneObject> object(new (*this) SceneObject(*this, std::move(name)));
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
    if (component.wakeFrame_ != 0) CancelWake(component);
    if (component.created_ && component.enabled_ && component.objectActive_) component.OnDisable();
    coroutines_.StopAll(&component);
    component.destroyed_ = true;
    Relist(component);
    pendingComponents_.push_back(&component);
}

void Scene::DestroyComponentNow(Component& component) {
    if (component.created_) component.OnDestroy();
    coroutines_.StopAll(&component);
    if (component.wakeFrame_ != 0) CancelWake(component);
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
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = static_cast<uint32_t>(i);
        registryHoles_ = 0;
    }
}

void Scene::Register(Component* component) {
    component->scene_ = this;
    component->objectActive_ = component->object_ && component->object_->activeInHierarchy_;
    component->order_ = nextOrder_++;
    component->registryIndex_ = static_cast<uint32_t>(components_.size());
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
        if (component->listState_[list].queued) std::erase(lists_[list].added, component);
        component->listState_[list].queued = false;
    }
}

// The component's own flags first: a component leaving (resting, say) need not read its object's line.
bool Scene::Wants(const Component& c, int list) const {
    const bool own = list == kUpdateList ? !c.started_ || ((c.phases_ & Component::kUpdatePhase) && !c.resting_)
                                         : c.started_ && (c.phases_ & Component::kLateUpdatePhase) && !c.resting_;
    return own && c.IsActiveAndEnabled();
}

void Scene::Relist(Component& c) {
    if (tearingDown_) return;
    for (int list = 0; list < Component::kPhaseLists; ++list) {
        bool want = Wants(c, list);
        if (want == c.listState_[list].listed) continue;
        if (!want) {
            Unlist(c, list);
            continue;
        }
        c.listState_[list].listed = true;
        if (Refill(c, list)) continue;
        lists_[list].added.push_back(&c);
        c.listState_[list].queued = true;
    }
}

// A component that left the list left a hole with its order, kept until the list is rewritten: coming
// back into it costs no rejoining. The hole is at the component's place (an entry moves only in a
// rewrite, which drops the holes), in the list being written or ahead: anywhere else it is gone. A place
// written before the last rewrite is not looked at: that hole is gone for sure.
bool Scene::Refill(Component& c, int list) {
    PhaseList& phase = lists_[list];
    bool passed = phase.rewriting && !phase.next.empty() && c.order_ <= phase.next.back().order;
    std::vector<Entry>& entries = passed ? phase.next : phase.items;
    const size_t from = !passed && phase.rewriting ? phase.read : 0;
    const uint8_t epoch = passed ? uint8_t(phase.epoch + 1) : phase.epoch;
    if (c.listEpoch_[list] != epoch) return false;  // written before the last rewrite: the hole is gone
    const size_t place = c.listPlace_[list];
    if (place < from || place >= entries.size() || entries[place].order != c.order_ || entries[place].component) return false;
    entries[place].component = &c;
    c.listState_[list].inList = true;
    --(passed ? phase.nextHoles : phase.holes);
    return true;
}

void Scene::WakeAt(Component& c, int64_t frame) {
    static_assert(Component::kMaxRestFrames < int64_t(kWakeWheel), "a rest must end within one turn of the wheel");
    c.wakeFrame_ = frame;
    std::vector<Component*>& slot = wakes_[size_t(frame) % kWakeWheel];
    c.wakePlace_ = static_cast<uint32_t>(slot.size());
    slot.push_back(&c);
}

// Takes the entry at `i` out of a wake slot, the last one moving into its place.
void Scene::DropWake(std::vector<Component*>& slot, size_t i) {
    slot[i] = slot.back();
    slot[i]->wakePlace_ = static_cast<uint32_t>(i);
    slot.pop_back();
}

void Scene::CancelWake(Component& c) {
    std::vector<Component*>& slot = wakes_[size_t(c.wakeFrame_) % kWakeWheel];
    c.wakeFrame_ = 0;
    size_t i = c.wakePlace_;
    if (i >= slot.size() || slot[i] != &c) i = size_t(std::find(slot.begin(), slot.end(), &c) - slot.begin());
    if (i < slot.size()) DropWake(slot, i);
}

// Waking files nothing into this slot (rests end within one turn of the wheel), so the slot is read in
// order, each component's two lines (its wake frame, its flags) fetched a few wakes ahead.
void Scene::WakeDue() {
    const int64_t now = Time::Frame();
    std::vector<Component*>& slot = wakes_[size_t(now) % kWakeWheel];
    constexpr size_t kAhead = 4;
    size_t kept = 0;
    for (size_t i = 0; i < slot.size(); ++i) {
        if (i + kAhead < slot.size()) {
            Prefetch(slot[i + kAhead]);
            Prefetch(reinterpret_cast<const char*>(slot[i + kAhead]) + 64);
        }
        Component& c = *slot[i];
        // Due, or filed under clocks that were set back (a new scene restarts the frame count).
        if (c.wakeFrame_ > now && c.wakeFrame_ <= now + Component::kMaxRestFrames) {
            c.wakePlace_ = static_cast<uint32_t>(kept);
            slot[kept++] = &c;
            continue;
        }
        c.wakeFrame_ = 0;
        c.SetResting(false);
    }
    slot.resize(kept);
}

// The component's entry (or the hole it left) among entries[from..]: at the place it was last put, or
// else found by its order (the list was rewritten since), which becomes its place.
Scene::Entry* Scene::Locate(std::vector<Entry>& entries, size_t from, Component& c, int list, uint8_t epoch) {
    const size_t place = c.listPlace_[list];
    if (place >= from && place < entries.size() && entries[place].order == c.order_) return &entries[place];
    auto it = std::lower_bound(entries.begin() + static_cast<ptrdiff_t>(from), entries.end(), c.order_,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    if (it == entries.end() || it->order != c.order_) return nullptr;
    Place(c, list, size_t(it - entries.begin()), epoch);
    return &*it;
}

void Scene::Unlist(Component& c, int list) {
    c.listState_[list].listed = false;
    if (!c.listState_[list].inList) return;
    c.listState_[list].inList = false;
    PhaseList& phase = lists_[list];
    // While the walk rewrites the list, an entry it has passed is in `next`, one ahead in `items` (or
    // still among the joiners, found by its flag alone).
    bool passed = phase.rewriting && !phase.next.empty() && c.order_ <= phase.next.back().order;
    Entry* e = passed ? Locate(phase.next, 0, c, list, uint8_t(phase.epoch + 1))
                      : Locate(phase.items, phase.rewriting ? phase.read : 0, c, list, phase.epoch);
    if (!e || e->component != &c) return;
    e->component = nullptr;
    ++(passed ? phase.nextHoles : phase.holes);
}

// The waiting components that still want the list, once each, in registration order.
void Scene::TakeJoiners(PhaseList& list, int index) {
    list.joining.clear();
    constexpr size_t kFetchAhead = 8;
    for (size_t k = 0; k < list.added.size(); ++k) {
        if (k + kFetchAhead < list.added.size()) Prefetch(list.added[k + kFetchAhead]->listState_);
        Component* c = list.added[k];
        c->listState_[index].queued = false;
        if (!c->listState_[index].listed || c->listState_[index].inList) continue;
        c->listState_[index].inList = true;  // taken once, though it may wait more than once
        list.joining.push_back({c->order_, c});
    }
    list.added.clear();
    std::sort(list.joining.begin(), list.joining.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

// The walk reads each entry's component (its class and whether it has started, both in its first line),
// and the components are scattered: they are fetched a few entries ahead. The list
// itself is fetched further ahead: at 16 bytes an entry its lines come only every fourth visit, too seldom
// for the hardware to keep streaming it between visits that touch much else.
void Scene::FetchAhead(const std::vector<Entry>& entries, size_t at) {
    constexpr size_t kComponentsAhead = 4;
    constexpr size_t kListAhead = 32;
    if (at + kListAhead < entries.size()) Prefetch(&entries[at + kListAhead]);
    if (at + kComponentsAhead >= entries.size()) return;
    const Component* c = entries[at + kComponentsAhead].component;
    if (!c) return;
    Prefetch(c);
}

// Visits the list in registration order. Components that join while it runs are visited too when they
// come after the one running and were registered before the phase began, as a walk over every
// registered component would do; components registered meanwhile wait for the next frame. An entry of
// the list is visited as `listed` (it takes part for sure); one that joined during the walk is checked.
template <class Visit>
void Scene::VisitList(int index, Visit visit) {
    PhaseList& list = lists_[index];
    TakeJoiners(list, index);
    const bool fewHoles = list.holes * 4 <= list.items.size();
    if (fewHoles && !list.joining.empty() && (list.items.empty() || list.joining.front().order > list.items.back().order)) {
        for (const Entry& e : list.joining) Place(*e.component, index, list.items.size() + size_t(&e - list.joining.data()), list.epoch);
        list.items.insert(list.items.end(), list.joining.begin(), list.joining.end());
        list.joining.clear();
    }
    const bool rewrite = !list.joining.empty() || !fewHoles;
    if (rewrite) {
        list.next.clear();
        list.next.reserve(list.items.size() - list.holes + list.joining.size());
        list.rewriting = true;
        list.read = 0;
        list.nextHoles = 0;
    }
    const uint64_t limit = nextOrder_;
    constexpr uint64_t kNone = ~uint64_t{0};
    uint64_t cursor = 0;
    size_t& i = list.read;
    size_t j = 0, seen = 0;
    if (!rewrite) i = 0;
    std::vector<Component*>& joined = list.joined;
    joined.clear();
    auto later = [](Component* a, Component* b) { return a->order_ > b->order_; };
    const size_t count = list.items.size();
    for (size_t k = 0; k < 2 && k < list.joining.size(); ++k) Prefetch(list.joining[k].component);
    while (true) {
        for (; seen < list.added.size(); ++seen)
            if (Component* c = list.added[seen]; c->order_ > cursor && c->order_ < limit) {
                joined.push_back(c);
                std::push_heap(joined.begin(), joined.end(), later);
            }
        while (i < count && !list.items[i].component) ++i;
        FetchAhead(list.items, i);
        uint64_t fromItems = i < count ? list.items[i].order : kNone;
        uint64_t fromJoining = j < list.joining.size() ? list.joining[j].order : kNone;
        uint64_t fromJoined = joined.empty() ? kNone : joined.front()->order_;
        if (fromJoined < fromItems && fromJoined < fromJoining) {
            Component* c = joined.front();
            std::pop_heap(joined.begin(), joined.end(), later);
            joined.pop_back();
            if (c->order_ <= cursor) continue;  // waited twice
            cursor = c->order_;
            visit(*c, false, cursor);
            continue;
        }
        if (fromItems == kNone && fromJoining == kNone) break;
        const bool fromList = fromItems < fromJoining;
        const Entry e = fromList ? list.items[i++] : list.joining[j++];
        // The joiners' lines were read when the walk began, long before their turn: each is fetched
        // two joiners ahead, as the list's entries are.
        if (!fromList && j + 1 < list.joining.size()) Prefetch(list.joining[j + 1].component);
        if (!fromList && !e.component->listState_[index].inList) continue;  // a joiner that left again
        if (rewrite) {
            Place(*e.component, index, list.next.size(), uint8_t(list.epoch + 1));
            list.next.push_back(e);
        }
        cursor = e.order;
        visit(*e.component, true, cursor);
    }
    if (rewrite) {
        std::swap(list.items, list.next);
        ++list.epoch;
        list.holes = list.nextHoles;
        list.rewriting = false;
        list.joining.clear();
    }
}

void Scene::RunPhase(FramePhase phase) {
    // By index: a system may add another while it runs (created on first use).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(phase);
}

void Scene::UpdateComponents() {
    WakeDue();
    updateWalk_ = Walk::Walking;
    updateCursor_ = 0;
    VisitList(kUpdateList, [this](Component& c, bool listed, uint64_t order) {
        updateCursor_ = order;
        if (!listed && !c.IsActiveAndEnabled()) return;
        if (!c.started_) {
            c.started_ = true;
            c.OnStart();
            Relist(c);
            if (!c.IsActiveAndEnabled() || !(c.phases_ & Component::kUpdatePhase) || c.resting_) return;
        } else if (!listed && (!(c.phases_ & Component::kUpdatePhase) || c.resting_)) {
            return;
        }
        c.OnUpdate();
    });
}

void Scene::LateUpdateComponents() {
    VisitList(kLateUpdateList, [](Component& c, bool listed, uint64_t) {
        if (listed || (c.started_ && !c.resting_ && c.IsActiveAndEnabled())) c.OnLateUpdate();
    });
}

void Scene::Tick(float realSeconds) {
    if (paused_) return;
    Time::BeginFrame(realSeconds);
    updateWalk_ = Walk::Before;
    RunPhase(FramePhase::Input);
    UpdateComponents();
    updateWalk_ = Walk::Done;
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
