#pragma once
// The UI variant of a skeleton (buttons, skin cards, previews): a UI graphic drawn in the UI pass
// inside its object's rectangle. The skeleton's set-up bounds are fitted into the rectangle (or drawn
// at `pixelsPerUnit` when fitting is off). Same skin, slot, colour and animation calls as
// SkeletonAnimation; the skeleton is built when the object is first active.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Rect.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public ui::Graphic {
public:
    explicit SkeletonGraphic(std::string dataName = {});

    std::string skeletonDataName;
    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool unscaledTime = false;  // animate with real time (menus shown while the game is paused)
    bool fitInRect = true;
    float pixelsPerUnit = 100;  // when not fitting

    // Builds the skeleton (rebuilding invalidates Slot, Bone and TrackEntry pointers).
    bool Initialize();
    bool Initialize(std::shared_ptr<const SkeletonData> data);
    bool HasSkeleton() const { return instance_.Valid(); }

    engine::Skeleton& Skeleton() { return instance_.Skeleton(); }
    AnimationState& State() { return instance_.State(); }

    bool SetSkin(std::string_view name) { return instance_.Skeleton().SetSkin(name); }
    const std::string& SkinName() const { return instance_.Skeleton().SkinName(); }
    void SetSlotsToSetupPose() { instance_.Skeleton().SetSlotsToSetupPose(); }
    Slot* FindSlot(std::string_view name) { return instance_.Skeleton().FindSlot(name); }
    Bone* FindBone(std::string_view name) { return instance_.Skeleton().FindBone(name); }
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    void ClearTracks() { instance_.State().ClearTracks(); }

    void Advance(float dt);
    // Skeleton units -> the rectangle's local units.
    Affine2 SkeletonToLocal() const;

    void OnCreate() override;
    void OnUpdate() override;
    void Draw(ui::UiDrawContext& context) const override;

private:
    SkeletonInstance instance_;
    Rect setupBounds_{};
};

}  // namespace engine
