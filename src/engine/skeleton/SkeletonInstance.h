#pragma once
// What the world and UI skeleton components share: the skeleton, its animation state and the bones
// bound to scene objects. A bound bone lands, every time the pose is refreshed, exactly where its
// object is relative to the skeleton's own object (position, z rotation and scale).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SceneObject;
class SkeletonSystem;

class SkeletonInstance {
public:
    SkeletonInstance();
    ~SkeletonInstance();
    SkeletonInstance(const SkeletonInstance&) = delete;
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    // Builds the skeleton from data (in its default skin, set-up pose); false when data is nullptr.
    bool Initialize(std::shared_ptr<const SkeletonData> data);
    bool Valid() const { return !skeleton_->Empty(); }

    engine::Skeleton& Skeleton() { return *skeleton_; }
    const engine::Skeleton& Skeleton() const { return *skeleton_; }
    AnimationState& State() { return state_; }

    // Binds a bone to an object (replacing an earlier binding of that bone); false if no such bone.
    bool BindBone(std::string_view boneName, SceneObject& object);
    void UnbindBone(std::string_view boneName);
    SceneObject* BoundObject(std::string_view boneName) const;
    // The object is going away: its bindings end.
    void ForgetObject(const SceneObject& object);

    // Advances the animations by dt seconds and poses the skeleton.
    void Update(float dt);
    // Bound bones follow their objects; world transforms and bounds are recomputed.
    void RefreshPose(const SceneObject* owner);
    Rect Bounds() const { return bounds_; }

private:
    struct Binding {
        int bone;
        SceneObject* object;
    };
    void Watch(SceneObject& object);
    void DropBindings();

    std::unique_ptr<engine::Skeleton> skeleton_;
    AnimationState state_;
    std::vector<Binding> bindings_;
    SkeletonSystem* system_ = nullptr;
    Rect bounds_{};
};

}  // namespace engine
