#pragma once
// One bone of a skeleton instance: its local pose (which animations and game code write) and its
// world transform in skeleton space (computed by Skeleton::UpdateWorldTransform).
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& Data() const { return *data_; }
    const std::string& Name() const { return data_->name; }
    Bone* Parent() const { return parent_; }

    // Local pose relative to the parent bone (degrees, counter-clockwise).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    void SetToSetupPose();
    Affine2 LocalTransform() const;
    // Skeleton space.
    const Affine2& WorldTransform() const { return world_; }
    Vec2 WorldPosition() const { return {world_.tx, world_.ty}; }
    float WorldRotation() const;
    // Sets the local pose so that the bone lands on a skeleton-space transform (no shear).
    void SetWorldTransform(const Affine2& skeletonSpace);

private:
    friend class Skeleton;
    const BoneData* data_;
    Bone* parent_;
    Affine2 world_;
};

}  // namespace engine
