/*
 * Implements a node of the scene tree, which owns its children and components and carries a 2D
 * rotation with a 3D position and scale. Switching a node on or off runs down the subtree,
 * relisting components with the scene before their call-backs run. World positions are worked out
 * on demand by walking up the parents and kept under a stamp, the largest along the chain, so a
 * change above is noticed without visiting the children. Moving a node to another parent ties
 * these together: it has to renew the stamp, the watch counts and the active state.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/TransformWatch.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) { Touch(); }

void* SceneObject::operator new(std::size_t size, Scene& scene) {
    // Slots have one fixed size, so a larger derived class can't be placed here.
    if (size > scene.objects_.SlotSize()) throw std::bad_alloc();
    return scene.objects_.Allocate();
}

// Runs only when the constructor throws after the slot was taken.
void SceneObject::operator delete(void* slot, Scene& scene) { scene.objects_.Free(slot); }

void SceneObject::operator delete(SceneObject* object, std::destroying_delete_t) {
    // Read before the destructor runs, since scene_ lives in the object. A destroying delete has
    // to call the destructor itself.
    SceneObjectStore& store = object->scene_->objects_;
    object->~SceneObject();
    store.Free(object);
}

SceneObject::~SceneObject() {
    if (watch_) watch_->Forget(*this);
}

void SceneObject::SetLocalEulerAngles(Vec3 e) {
    // Equal angles leave the stamp alone, so kept positions stay valid. Only z enters the
    // transform arithmetic below.
    if (LocalEulerAngles() == e) return;
    eulerX_ = e.x;
    eulerY_ = e.y;
    angle_ = e.z;
    Touch();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Recorded even under an inactive parent; it then takes effect when that parent is activated.
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : false;
    if (!parentActive || pendingDestroy_) return;
    if (active)
        PropagateActivate();
    else
        PropagateDeactivate();
}

void SceneObject::PropagateActivate() {
    activeInHierarchy_ = true;
    RelistComponents();
    // By index, because a call-back may add components and move the vector's storage. The active
    // flag is read again each time, as a call-back may also switch this object off.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // OnCreate waits for the first activation and runs once; later activations only call
        // OnEnable.
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) c->OnEnable();
    }
    for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
        SceneObject* child = children_[i].get();
        // A child that a call-back created or activated meanwhile is active already and is not
        // activated twice.
        if (child->activeSelf_ && !child->activeInHierarchy_ && !child->pendingDestroy_) child->PropagateActivate();
    }
}

void SceneObject::PropagateDeactivate() {
    activeInHierarchy_ = false;
    RelistComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->created_ || c->destroyed_) continue;
        if (c->enabled_) c->OnDisable();
        // After OnDisable, so that coroutines started in it are stopped too. Disabled components
        // have theirs stopped as well.
        scene_->Coroutines().StopAll(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        if (child->activeInHierarchy_) child->PropagateDeactivate();
    }
}

// Each component keeps a copy of the object's active state, so the frame's lists and a component's
// own checks read no object line.
void SceneObject::RelistComponents() {
    for (const auto& c : components_) {
        // Set before Relist, which decides by whether the component is active.
        c->objectActive_ = activeInHierarchy_;
        scene_->Relist(*c);
    }
}

void SceneObject::RefreshHierarchyState() {
    // Acts only on a difference: a move between two active parents calls neither OnEnable nor
    // OnDisable.
    bool shouldBeActive = activeSelf_ && parent_ && parent_->activeInHierarchy_ && !pendingDestroy_;
    if (shouldBeActive && !activeInHierarchy_) PropagateActivate();
    if (!shouldBeActive && activeInHierarchy_) PropagateDeactivate();
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Searched from the back: objects are torn down last child first.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(children_.rbegin(), children_.rend(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.rend()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    // A reverse iterator's base is one element further on, hence the step. With children A, B, C
    // and B to remove, it.base() is at C and next(it).base() at B.
    children_.erase(std::next(it).base());
    // Adds the negative modulo 2^32, which subtracts along this object and its ancestors: 3 + (0u
    // - 2) is 1.
    if (owned->watchedBelow_ != 0) CountWatched(0u - owned->watchedBelow_);
    owned->parent_ = nullptr;
    // The old and new parent may share their largest stamp, for instance that of a common
    // ancestor, and SetPosition would then reuse a local position worked out under the old one.
    owned->setParentStamp_ = 0;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (!parent) parent = &scene_->Root();
    // Refuses moves that would close a loop in the tree, and leaves the root, which has no parent,
    // where it is.
    if (parent == parent_ || parent == this || parent->IsDescendantOf(*this) || !parent_) return;
    // Read while the old chain is still attached. Scale is not made up for: only position and
    // rotation are kept.
    Vec3 world = Position();
    float worldRotation = Rotation();
    // Holds the ownership between the two parents; dropping it would free this object.
    std::unique_ptr<SceneObject> self = parent_->DetachChild(this);
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (watchedBelow_ != 0) parent->CountWatched(watchedBelow_);
    Touch();
    if (keepWorldPosition) {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    // Last, so the call-backs see the object in its new place.
    RefreshHierarchyState();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    // Takes the first match at each step and doesn't go back: with two children "a" of which only
    // the second holds "b", "a/b" finds nothing. An empty path gives nullptr, and "a/" gives the
    // same as "a".
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part && !child->pendingDestroy_) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->pendingDestroy_) continue;
        if (child->name_ == name) return child.get();
        if (SceneObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::Ancestor(int generations) const {
    const SceneObject* o = this;
    for (int i = 0; i < generations && o; ++i) o = o->parent_;
    return const_cast<SceneObject*>(o);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

// Every watched object in the subtree may have moved.
void SceneObject::ReportMoved() {
    if (watchRefs_ > 0) watch_->Report(*this);
    // The counts let whole branches without a watched object be skipped.
    for (const auto& child : children_)
        if (child->watchedBelow_ != 0) child->ReportMoved();
}

void SceneObject::CountWatched(uint32_t delta) {
    for (SceneObject* o = this; o; o = o->parent_) o->watchedBelow_ += delta;
}

// World transform: parent's world transform applied to this object's translation, z rotation and scale.
uint64_t SceneObject::TransformStamp() const {
    // Relies on each change getting a stamp above all earlier ones. Stamps 5 here, 9 in the parent
    // and 3 in the root give 9; if a change of the root gave it 4, the result would stay 9 and go
    // unnoticed.
    uint64_t stamp = stamp_;
    for (const SceneObject* o = parent_; o; o = o->parent_) stamp = std::max(stamp, o->stamp_);
    return stamp;
}

Vec3 SceneObject::Position() const {
    if (!parent_) return localPosition_;
    uint64_t stamp = TransformStamp();
    if (stamp != positionStamp_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return worldPosition_;
}

// Bodies at rest put back the position they already have every step: the same input under the same
// parent chain gives the same local position, so the chain is not undone again.
void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    uint64_t parentStamp = parent_->TransformStamp();
    // Compared as bits, so 0 and -0 differ while a NaN equals itself.
    if (parentStamp != setParentStamp_ ||
        std::bit_cast<std::array<uint32_t, 3>>(world) != std::bit_cast<std::array<uint32_t, 3>>(setWorld_)) {
        setLocal_ = parent_->InverseTransformPoint(world);
        setWorld_ = world;
        setParentStamp_ = parentStamp;
    }
    SetLocalPosition(setLocal_);
}

float SceneObject::Rotation() const {
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    float r = angle_;
    for (const SceneObject* o = parent_; o; o = o->parent_) r += o->angle_;
    return r;
}

void SceneObject::SetRotation(float worldDegrees) { SetLocalRotation(worldDegrees - (parent_ ? parent_->Rotation() : 0.0f)); }

Vec3 SceneObject::LossyScale() const {
    // Multiplies per axis and ignores the turns between. A child turned by 90 degrees under scale
    // (2, 1) reports x scale 2, though its x axis lies along the parent's y and is stretched by 1.
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
    return s;
}

Vec2 SceneObject::Turned(Vec2 v) const {
    if (trigAngle_ != angle_) {
        trigAngle_ = angle_;
        cos_ = std::cos(trigAngle_ * kDeg2Rad);
        sin_ = std::sin(trigAngle_ * kDeg2Rad);
    }
    return {v.x * cos_ - v.y * sin_, v.x * sin_ + v.y * cos_};
}

// The same arithmetic as Vec2::Rotated(-z), with the sine and cosine kept.
Vec2 SceneObject::TurnedBack(Vec2 v) const {
    if (backAngle_ != angle_) {
        backAngle_ = angle_;
        float degrees = -backAngle_;
        backCos_ = std::cos(degrees * kDeg2Rad);
        backSin_ = std::sin(degrees * kDeg2Rad);
    }
    return {v.x * backCos_ - v.y * backSin_, v.x * backSin_ + v.y * backCos_};
}

Vec3 SceneObject::WalkUp(Vec3 local) const {
    Vec3 p = local;
    WalkUp(&p, 1);
    return p;
}

// Each point goes through the same steps as alone; the chain is walked once for all of them.
void SceneObject::WalkUp(Vec3* points, int count) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        bool turn = o->angle_ != 0;
        for (int i = 0; i < count; ++i) {
            Vec3& p = points[i];
            // Scale, then turn, then move. With scale 2, angle 90 and position (5, 0), the point
            // (1, 0) becomes (2, 0), (0, 2) and at last (5, 2).
            Vec2 scaled{p.x * o->localScale_.x, p.y * o->localScale_.y};
            Vec2 turned = turn ? o->Turned(scaled) : scaled;
            p = {turned.x + o->localPosition_.x, turned.y + o->localPosition_.y, p.z * o->localScale_.z + o->localPosition_.z};
        }
    }
}

namespace {
// Which of (0,0,0), (1,0,0), (0,1,0) the point is, bit for bit (a negative zero is none of them), or -1.
int AxisOf(Vec3 p) {
    constexpr uint32_t kOne = std::bit_cast<uint32_t>(1.0f);
    auto [x, y, z] = std::bit_cast<std::array<uint32_t, 3>>(p);
    if (z != 0) return -1;
    // The results index the array KeptAxes fills, so the two orders must agree.
    if (y == 0) return x == 0 ? 0 : x == kOne ? 1 : -1;
    return x == 0 && y == kOne ? 2 : -1;
}
}  // namespace

// Renderers and skeletons map the origin and the unit axes of the same objects every frame: the three are
// worked out together and kept until the transform stamp moves.
const Vec3* SceneObject::KeptAxes() const {
    uint64_t stamp = TransformStamp();
    if (stamp != axesStamp_) {
        axes_[0] = {0, 0, 0};
        axes_[1] = {1, 0, 0};
        axes_[2] = {0, 1, 0};
        WalkUp(axes_, 3);
        axesStamp_ = stamp;
    }
    return axes_;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    int axis = AxisOf(local);
    return axis < 0 ? WalkUp(local) : KeptAxes()[axis];
}

std::array<Vec3, 3> SceneObject::WorldAxisPoints() const {
    // These are mapped points, not directions: the x axis is the second minus the first.
    const Vec3* axes = KeptAxes();
    return {axes[0], axes[1], axes[2]};
}

// Undoes the chain from the root down to this object.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    // The parent's part comes first, then WalkUp's steps in reverse: (5, 2) in the example there
    // goes back to (0, 2), (2, 0) and (1, 0).
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 moved{p.x - localPosition_.x, p.y - localPosition_.y};
    Vec2 turned = angle_ != 0 ? TurnedBack(moved) : moved;
    // Keeps the division finite for a zero scale: 1 / 1e-8 is about 1e8. A tiny negative scale
    // becomes positive.
    auto safe = [](float s) { return std::fabs(s) < 1e-8f ? 1e-8f : s; };
    return {turned.x / safe(localScale_.x), turned.y / safe(localScale_.y), (p.z - localPosition_.z) / safe(localScale_.z)};
}

Vec2 SceneObject::Up() const { return Vec2{0, 1}.Rotated(Rotation()); }

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before Register, which reads the object's active state; Relist in turn needs the scene
    // and order that Register gives.
    c->object_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    scene_->Relist(*c);
    if (activeInHierarchy_) {
        c->created_ = true;
        c->OnCreate();
        // Checked again because OnCreate may have disabled or destroyed the component or switched
        // the object off. On an inactive object both calls wait for PropagateActivate.
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) c->OnEnable();
    }
}

}  // namespace engine
