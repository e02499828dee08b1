#pragma once
// What the world and UI skeleton components share: the skeleton, its animation state and the bones
// bound to scene objects. A bound bone lands, every time the pose is refreshed, exactly where its
// object is relative to the skeleton's own object (position, z rotation and scale).
//
// The pose is evaluated when it is used. A frame's animation step applies the slot keys at once and
// leaves the bone keys pending; a requested refresh records where the bound objects stand and leaves
// the bone transforms and bounds pending. Reading the skeleton or its bounds evaluates what is pending,
// in order, so the result is the one an eager refresh at request time would have given. Bone and Slot
// references kept across frames see the pose as of its last evaluation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine2.h"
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
    // The whole skeleton's colour: drawn over the pose but no part of it, so nothing pending is worked out.
    Color Tint() const { return skeleton_->color; }
    void SetTint(Color color) { skeleton_->color = color; }

    // The skeleton with everything pending evaluated.
    engine::Skeleton& Skeleton();
    const engine::Skeleton& Skeleton() const;
    AnimationState& State() { return state_; }

    // Binds a bone to an object (replacing an earlier binding of that bone); false if no such bone.
    bool BindBone(std::string_view boneName, SceneObject& object);
    void UnbindBone(std::string_view boneName);
    SceneObject* BoundObject(std::string_view boneName) const;
    // The object is going away: its bindings end.
    void ForgetObject(const SceneObject& object);

    // Advances the animations by dt seconds and poses the skeleton.
    void Update(float dt);
    // Bound bones follow their objects; world transforms and bounds are recomputed now.
    void RefreshPose(const SceneObject* owner);
    // The same refresh with the bound objects as they stand now, evaluated when first needed.
    void RequestPose(const SceneObject* owner);
    Rect Bounds() const;
    // Nothing left that a further frame step or refresh would change: no bound bones, and every
    // track a one-shot held at its end (its Complete call-back already fired).
    bool Settled() const { return bindings_.empty() && state_.PlayedOut(); }

    // While a refresh is pending: a rectangle inside Bounds() by a safe margin, worked out from the
    // bound bones' recorded places alone (no evaluation). Nothing when that cannot be vouched for.
    std::optional<Rect> BoundsCore() const;

private:
    struct Binding {
        int bone;
        SceneObject* object;
    };
    struct BoundPose {
        int bone;
        Affine2 pose;  // skeleton space
    };
    struct BoneLocal {
        float x, y, rotation, scaleX, scaleY;
        bool operator==(const BoneLocal&) const = default;
    };
    using TrackPoses = std::vector<AnimationState::TrackPose>;

    void Watch(SceneObject& object);
    void DropBindings();
    void DeferBoneKeys(const TrackPoses& poses);
    void ApplyBoneKeys(const TrackPoses& poses) const;
    void Evaluate() const;
    void Pose() const;
    void RememberLocals() const;
    bool SettledAncestors(int bone) const;
    void IndexSlots();
    void MarkUnsettledBones() const;
    void ClearPending();

    std::unique_ptr<engine::Skeleton> skeleton_;
    AnimationState state_;
    std::vector<Binding> bindings_;
    SkeletonSystem* system_ = nullptr;

    // Pending, in this order: bone keys, then a refresh (with its bound poses), then later bone keys.
    mutable TrackPoses keysBefore_;
    mutable bool refreshPending_ = false;
    std::vector<BoundPose> boundPoses_;   // where the pending refresh puts them, as requested
    std::vector<BoundPose> newPoses_;
    mutable TrackPoses keysAfter_;
    TrackPoses scratch_;
    mutable std::vector<BoneLocal> evaluatedLocals_;  // every bone's local pose at the last evaluation
    mutable Rect bounds_{};
    // The slots of each bone, in slot order: those of bone b are slotsByBone_[boneSlots_[b] .. boneSlots_[b + 1]).
    std::vector<int> slotsByBone_;
    std::vector<int> boneSlots_;
    mutable std::vector<uint8_t> unsettled_;  // per bone: bound, or keyed by the pending earlier bone keys
};

}  // namespace engine
