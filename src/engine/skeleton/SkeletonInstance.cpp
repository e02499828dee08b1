#include "engine/skeleton/SkeletonInstance.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace engine {
namespace {

// The object's local -> world mapping in the plane, parents included.
Affine2 WorldOf(const SceneObject& o) {
    Vec2 origin = o.TransformPoint({0, 0, 0}).xy();
    Vec2 ex = o.TransformPoint({1, 0, 0}).xy() - origin;
    Vec2 ey = o.TransformPoint({0, 1, 0}).xy() - origin;
    return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
}

}  // namespace

SkeletonInstance::SkeletonInstance() : skeleton_(std::make_unique<engine::Skeleton>(nullptr)) {}

SkeletonInstance::~SkeletonInstance() { DropBindings(); }

void SkeletonInstance::DropBindings() {
    if (system_)
        for (const Binding& b : bindings_) system_->Unbind(*b.object, this);
    bindings_.clear();
}

bool SkeletonInstance::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data) return false;
    DropBindings();
    state_.SetData(data.get());
    skeleton_ = std::make_unique<engine::Skeleton>(std::move(data));
    bounds_ = skeleton_->Bounds();
    return true;
}

void SkeletonInstance::Watch(SceneObject& object) {
    if (!system_) system_ = &SkeletonSystem::Get(object.GetScene());
    system_->Bind(object, this);
}

bool SkeletonInstance::BindBone(std::string_view boneName, SceneObject& object) {
    Bone* bone = skeleton_->FindBone(boneName);
    if (!bone) {
        Log::Debug("Skeleton has no bone \"" + std::string(boneName) + "\" to bind");
        return false;
    }
    int index = static_cast<int>(bone - skeleton_->Bones().data());
    UnbindBone(boneName);
    bindings_.push_back({index, &object});
    Watch(object);
    return true;
}

void SkeletonInstance::UnbindBone(std::string_view boneName) {
    Bone* bone = skeleton_->FindBone(boneName);
    if (!bone) return;
    int index = static_cast<int>(bone - skeleton_->Bones().data());
    std::erase_if(bindings_, [&](const Binding& b) {
        if (b.bone != index) return false;
        if (system_) system_->Unbind(*b.object, this);
        return true;
    });
}

SceneObject* SkeletonInstance::BoundObject(std::string_view boneName) const {
    for (const Binding& b : bindings_)
        if (skeleton_->Data() && skeleton_->Data()->bones[b.bone].name == boneName) return b.object;
    return nullptr;
}

// The system has already let go of the object's entries.
void SkeletonInstance::ForgetObject(const SceneObject& object) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.object == &object; });
}

void SkeletonInstance::Update(float dt) {
    if (!Valid()) return;
    state_.Update(dt);
    state_.Apply(*skeleton_);
}

void SkeletonInstance::RefreshPose(const SceneObject* owner) {
    if (!Valid()) return;
    auto& bones = skeleton_->Bones();
    Affine2 toSkeleton = owner ? WorldOf(*owner).Inverse() : Affine2::Identity();
    for (size_t i = 0; i < bones.size(); ++i) {
        skeleton_->UpdateBone(bones[i]);
        for (const Binding& b : bindings_)
            if (b.bone == static_cast<int>(i) && owner) bones[i].SetWorldTransform(toSkeleton * WorldOf(*b.object));
    }
    bounds_ = skeleton_->Bounds();
}

}  // namespace engine
