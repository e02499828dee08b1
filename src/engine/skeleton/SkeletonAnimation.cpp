#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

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

void SkeletonAnimation::OnLateUpdate() { instance_.RequestPose(&Object()); }

Rect SkeletonAnimation::LocalBounds() const { return instance_.Bounds(); }

bool SkeletonAnimation::BoundsOverlap(const Rect& worldArea) const {
    Affine2 toWorld = LocalToWorld();
    if (std::optional<Rect> core = instance_.BoundsCore()) {
        Rect w = TransformedBounds(*core, toWorld);
        // Float rounding of the world corners: far below this.
        float reach = std::max({std::fabs(w.x), std::fabs(w.y), std::fabs(w.x + w.w), std::fabs(w.y + w.h)});
        float margin = 1e-5f * (1 + reach + std::fabs(toWorld.tx) + std::fabs(toWorld.ty));
        if (w.w > 2 * margin && w.h > 2 * margin && w.Expanded(-margin).Overlaps(worldArea)) return true;
    }
    return TransformedBounds(LocalBounds(), toWorld).Overlaps(worldArea);
}

void SkeletonAnimation::Draw(Canvas2D& canvas) {
    instance_.RequestPose(&Object());  // bound objects may have moved since the late update (tweens)
    SkeletonPainter::Draw(instance_.Skeleton(), canvas, color);
}

}  // namespace engine
