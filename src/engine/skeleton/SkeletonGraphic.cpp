/*
 * Runs a skeleton as a UI element: OnCreate builds it unless one is already set, OnUpdate steps it
 * on game or real time, and Draw paints it through SkeletonToLocal. That mapping fits the
 * rectangle using bounds stored by Initialize; until they exist it falls back to pixelsPerUnit.
 * Poses are refreshed with a null owner, which records no bound bones.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/TransformScope.h"
#include "engine/skeleton/SkeletonPainter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SkeletonGraphic::SkeletonGraphic(std::string dataName) : skeletonDataName(std::move(dataName)) {
    raycastTarget = true;
}

bool SkeletonGraphic::Initialize() {
    if (skeletonDataName.empty()) return false;
    return Initialize(SkeletonData::Load(skeletonDataName));
}

bool SkeletonGraphic::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!instance_.Initialize(std::move(data))) return false;
    if (!initialSkinName.empty() && instance_.Skeleton().SetSkin(initialSkinName))
        instance_.Skeleton().SetSlotsToSetupPose();
    instance_.RefreshPose(nullptr);
    // Measured before the starting animation is applied, so the fitted scale stays the same while
    // the animation moves.
    setupBounds_ = instance_.Bounds();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
    return true;
}

void SkeletonGraphic::OnCreate() {
    if (!HasSkeleton()) Initialize();
}

TrackEntry* SkeletonGraphic::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntry* entry = instance_.State().SetAnimation(track, name, loop);
    // Keys go in before the refresh, which turns the local bone values into world transforms.
    if (entry) {
        instance_.State().Apply(instance_.Skeleton());
        instance_.RefreshPose(nullptr);
    }
    return entry;
}

void SkeletonGraphic::Advance(float dt) {
    instance_.Update(dt * timeScale);
    instance_.RequestPose(nullptr);
}

void SkeletonGraphic::OnUpdate() { Advance(unscaledTime ? Time::RealDelta() : Time::Delta()); }

Affine2 SkeletonGraphic::SkeletonToLocal() const {
    if (!fitInRect) return Affine2::Scale(pixelsPerUnit);
    ui::RectTransform* rect = GetRectTransform();
    if (!rect || setupBounds_.w <= 0 || setupBounds_.h <= 0) return Affine2::Scale(pixelsPerUnit);
    Rect r = rect->LocalRect();
    // Bounds 2 by 4 in a 100 by 100 rectangle give min(50, 25) = 25; a bounds centre at y 1 then
    // needs a shift of -25 to land on a rectangle centre of 0.
    float scale = std::min(r.w / setupBounds_.w, r.h / setupBounds_.h);
    Vec2 center = r.Center() - setupBounds_.Center() * scale;
    return Affine2::Translate(center) * Affine2::Scale(scale);
}

void SkeletonGraphic::Draw(ui::UiDrawContext& context) const {
    if (!instance_.Valid()) return;
    TransformScope scope(context.canvas, SkeletonToLocal());
    SkeletonPainter::Draw(instance_.Skeleton(), context.canvas, DrawColor(context.alpha));
}

}  // namespace engine
