#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonPainter.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(std::string dataName) : skeletonDataName(std::move(dataName)) {}

bool SkeletonAnimation::Initialize() {
    if (skeletonDataName.empty()) return false;
    return Initialize(SkeletonData::Load(skeletonDataName));
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!instance_.Initialize(std::move(data))) return false;
    if (!initialSkinName.empty() && instance_.Skeleton().SetSkin(initialSkinName))
        instance_.Skeleton().SetSlotsToSetupPose();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
    RefreshPose();
    return true;
}

void SkeletonAnimation::OnCreate() {
    if (!HasSkeleton()) Initialize();
}

bool SkeletonAnimation::SetSkin(std::string_view name) { return instance_.Skeleton().SetSkin(name); }

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntry* entry = instance_.State().SetAnimation(track, name, loop);
    if (entry) instance_.State().Apply(instance_.Skeleton());
    return entry;
}

void SkeletonAnimation::Advance(float dt) { instance_.Update(dt * timeScale); }

void SkeletonAnimation::OnUpdate() { Advance(Time::Delta()); }

void SkeletonAnimation::OnLateUpdate() { RefreshPose(); }

Rect SkeletonAnimation::LocalBounds() const { return instance_.Bounds(); }

void SkeletonAnimation::Draw(Canvas2D& canvas) {
    RefreshPose();  // bound objects may have moved since the late update (tweens)
    SkeletonPainter::Draw(instance_.Skeleton(), canvas, color);
}

}  // namespace engine
