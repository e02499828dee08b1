#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) { Touch(); }

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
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
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) c->OnEnable();
    }
    for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
        SceneObject* child = children_[i].get();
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
        scene_->Coroutines().StopAll(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        if (child->activeInHierarchy_) child->PropagateDeactivate();
    }
}

void SceneObject::RelistComponents() {
    for (const auto& c : components_) scene_->Relist(*c);
}

void SceneObject::RefreshHierarchyState() {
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

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (!parent) parent = &scene_->Root();
    if (parent == parent_ || parent == this || parent->IsDescendantOf(*this) || !parent_) return;
    Vec3 world = Position();
    float worldRotation = Rotation();
    std::unique_ptr<SceneObject> self = parent_->DetachChild(this);
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    Touch();
    if (keepWorldPosition) {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    RefreshHierarchyState();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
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

// World transform: parent's world transform applied to this object's translation, z rotation and scale.
uint64_t SceneObject::TransformStamp() const {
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

void SceneObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

float SceneObject::Rotation() const {
    float r = localEuler_.z;
    for (const SceneObject* o = parent_; o; o = o->parent_) r += o->localEuler_.z;
    return r;
}

void SceneObject::SetRotation(float worldDegrees) { SetLocalRotation(worldDegrees - (parent_ ? parent_->Rotation() : 0.0f)); }

Vec3 SceneObject::LossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
    return s;
}

Vec2 SceneObject::Turned(Vec2 v) const {
    if (trigAngle_ != localEuler_.z) {
        trigAngle_ = localEuler_.z;
        cos_ = std::cos(trigAngle_ * kDeg2Rad);
        sin_ = std::sin(trigAngle_ * kDeg2Rad);
    }
    return {v.x * cos_ - v.y * sin_, v.x * sin_ + v.y * cos_};
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const SceneObject* o = this; o; o = o->parent_) {
        Vec2 scaled{p.x * o->localScale_.x, p.y * o->localScale_.y};
        Vec2 turned = o->localEuler_.z != 0 ? o->Turned(scaled) : scaled;
        p = {turned.x + o->localPosition_.x, turned.y + o->localPosition_.y, p.z * o->localScale_.z + o->localPosition_.z};
    }
    return p;
}

// Undoes the chain from the root down to this object.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 moved{p.x - localPosition_.x, p.y - localPosition_.y};
    Vec2 turned = localEuler_.z != 0 ? moved.Rotated(-localEuler_.z) : moved;
    auto safe = [](float s) { return std::fabs(s) < 1e-8f ? 1e-8f : s; };
    return {turned.x / safe(localScale_.x), turned.y / safe(localScale_.y), (p.z - localPosition_.z) / safe(localScale_.z)};
}

Vec2 SceneObject::Up() const { return Vec2{0, 1}.Rotated(Rotation()); }

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    scene_->Relist(*c);
    if (activeInHierarchy_) {
        c->created_ = true;
        c->OnCreate();
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) c->OnEnable();
    }
}

}  // namespace engine
