#pragma once
// A skeleton drawn in the world at its object's transform (sorted by sortingOrder like every world
// renderer) and animated every frame with scaled time. The skeleton is built when the object is
// first active (or by Initialize); until then HasSkeleton() is false and Skeleton() is empty.
//   auto& cat = object.AddComponent<SkeletonAnimation>("cat");
//   cat.SetSkin("ninja"); cat.SetSlotsToSetupPose();
//   cat.SetAnimation(0, "run", true);
//   cat.BindBone("hand_left", leftFist);  // the bone is drawn wherever leftFist is
// A skeleton whose animations have all played out (one-shots held at their end, or none at all) and
// that has no bound bones holds a pose that every further frame would only apply again: it rests out
// of the frame's updates until it is changed through this component (any of the calls below).
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer2D.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

class SkeletonAnimation : public Renderer2D {
public:
    explicit SkeletonAnimation(std::string dataName = {});

    std::string skeletonDataName;   // asset name in assets/skeletons/
    std::string initialSkinName;    // empty: the data's default skin
    std::string startingAnimation;  // played on track 0 when the skeleton is built
    bool startingLoop = true;
    float timeScale = 1;

    // (Re)builds the skeleton from skeletonDataName or the given data; false when it cannot load.
    // Rebuilding drops bone bindings and invalidates Slot, Bone and TrackEntry pointers.
    bool Initialize();
    bool Initialize(std::shared_ptr<const SkeletonData> data);
    bool HasSkeleton() const { return instance_.Valid(); }

    engine::Skeleton& Skeleton() { return Woken().Skeleton(); }
    AnimationState& State() { return Woken().State(); }

    // Skeleton().GetColor() / SetColor(): a colour needs neither the pose worked out nor a frame update,
    // so these leave a pending pose pending and a resting skeleton resting.
    Color SkeletonColor() const { return instance_.Tint(); }
    void SetSkeletonColor(Color color) { instance_.SetTint(color); }

    bool SetSkin(std::string_view name);
    const std::string& SkinName() const { return instance_.Skeleton().SkinName(); }
    void SetSlotsToSetupPose() { Woken().Skeleton().SetSlotsToSetupPose(); }
    Slot* FindSlot(std::string_view name) { return Woken().Skeleton().FindSlot(name); }
    Bone* FindBone(std::string_view name) { return Woken().Skeleton().FindBone(name); }
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    void ClearTracks() { Woken().State().ClearTracks(); }
    bool BindBone(std::string_view boneName, SceneObject& object) { return Woken().BindBone(boneName, object); }
    void UnbindBone(std::string_view boneName) { Woken().UnbindBone(boneName); }
    SceneObject* BoundObject(std::string_view boneName) const { return instance_.BoundObject(boneName); }

    // Bound bones follow their objects and world transforms are recomputed now (the late update asks
    // for the same refresh, evaluated when the skeleton is drawn or read; drawing refreshes again).
    void RefreshPose() { instance_.RefreshPose(&Object()); }
    // Advances the animation by dt seconds of game time (OnUpdate does it every frame).
    void Advance(float dt);

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    Rect LocalBounds() const override;
    // While the pose is pending, first tries the bound bones' slots: when they alone meet the area
    // the whole skeleton does, and the pose need not be evaluated.
    bool BoundsOverlap(const Rect& worldArea) const override;
    // Local units: a rectangle surely inside LocalBounds(), known while the pose is pending.
    std::optional<Rect> BoundsCore() const { return instance_.BoundsCore(); }
    void Draw(Canvas2D& canvas) override;

private:
    SkeletonInstance& Woken() {
        SetResting(false);
        return instance_;
    }

    SkeletonInstance instance_;
};

}  // namespace engine
