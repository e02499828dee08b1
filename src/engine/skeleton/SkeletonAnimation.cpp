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
    if (!Woken().Initialize(std::move(data))) return false;
    if (!initialSkinName.empty() && instance_.Skeleton().SetSkin(initialSkinName))
        instance_.Skeleton().SetSlotsToSetupPose();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
    RefreshPose();
    return true;
}

void SkeletonAnimation::OnCreate() {
    if (!HasSkeleton()) Initialize();
}

bool SkeletonAnimation::SetSkin(std::string_view name) { return Woken().Skeleton().SetSkin(name); }

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntry* entry = Woken().State().SetAnimation(track, name, loop);
    if (entry) instance_.State().Apply(instance_.Skeleton());
    return entry;
}

void SkeletonAnimation::Advance(float dt) { Woken().Update(dt * timeScale); }

void SkeletonAnimation::OnUpdate() { Advance(Time::Delta()); }

void SkeletonAnimation::OnLateUpdate() {
    instance_.RequestPose(&Object());
    if (instance_.Settled()) SetResting(true);
}

Rect SkeletonAnimation::LocalBounds() const { return instance_.Bounds(); }

// The core maps to a region holding a disc around the image of its centre; the object's world origin
// lies within `most` x |centre| of that image, so a smaller disc around the origin is inside too.
bool SkeletonAnimation::BoundsOverlap(const Rect& worldArea) const {
    if (std::optional<Rect> core = instance_.BoundsCore()) {
        Stretch stretch = WorldStretch();
        Vec2 origin = Object().Position().xy();
        float radius = stretch.least * 0.5f * std::min(core->w, core->h) - stretch.most * core->Center().Length();
        radius = radius * 0.999f - 1e-4f * (1 + std::fabs(origin.x) + std::fabs(origin.y));
        float half = radius * 0.7071f;  // the square inside that disc
        if (half > 0 && Rect::FromCenter(origin, {2 * half, 2 * half}).Overlaps(worldArea)) return true;
    }
    return Renderer2D::BoundsOverlap(worldArea);
}

void SkeletonAnimation::Draw(Canvas2D& canvas) {
    instance_.RequestPose(&Object());  // bound objects may have moved since the late update (tweens)
    SkeletonPainter::Draw(instance_.Skeleton(), canvas, color);
}

}  // namespace engine
