/*
 * Converts a bone's pose between local values and transforms. It points into the BoneData it was
 * built from, which must outlive it.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine {

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

Affine2 Bone::LocalTransform() const { return Affine2::TRS({x, y}, rotation, {scaleX, scaleY}); }

float Bone::WorldRotation() const { return std::atan2(world_.b, world_.a) * kRad2Deg; }

void Bone::SetWorldTransform(const Affine2& skeletonSpace) {
    // Relies on the parent's world transform being current.
    Affine2 local = parent_ ? parent_->world_.Inverse() * skeletonSpace : skeletonSpace;
    x = local.tx;
    y = local.ty;
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    rotation = sx > 1e-8f ? std::atan2(local.b, local.a) * kRad2Deg : 0.0f;
    scaleX = sx;
    // The determinant carries the sign, so a mirror ends up in scaleY: axes (2, 0) and (0, -3)
    // give -6 / 2 = -3.
    scaleY = sx > 1e-8f ? local.Determinant() / sx : std::sqrt(local.c * local.c + local.d * local.d);
    // Rebuilt from the local values, so world_ matches them once shear is dropped. Child bones are
    // not updated.
    world_ = parent_ ? parent_->world_ * LocalTransform() : LocalTransform();
}

}  // namespace engine
