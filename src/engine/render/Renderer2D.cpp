/*
 * Keeps a process-wide registry of living renderers and answers what to draw and whether it is in
 * view. Constructor and destructor maintain the registry, whose order changes as renderers die;
 * DrawList filters it by scene and restores a fixed order. Visibility tests go from LocalBounds to
 * world space, with a rough test ahead of the exact box.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
std::vector<Renderer2D*>& Registry() {
    static std::vector<Renderer2D*> all;
    return all;
}
uint64_t g_nextRendererIndex = 0;
}  // namespace

// The size is read before the push, so it is this renderer's own slot.
Renderer2D::Renderer2D() : creationIndex_(g_nextRendererIndex++), registryIndex_(Registry().size()) {
    Registry().push_back(this);
}

// The last one takes the freed place: O(1), and the draw list orders by creation anyway.
Renderer2D::~Renderer2D() {
    std::vector<Renderer2D*>& all = Registry();
    // With five entries, removing slot 1 moves the entry of slot 4 there and sets its index to 1.
    // Removing the last one just assigns it to itself.
    Renderer2D* last = all.back();
    all[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
}

const std::vector<Renderer2D*>& Renderer2D::All() { return Registry(); }

std::vector<Renderer2D*> Renderer2D::DrawList(const Scene& scene) {
    std::vector<Renderer2D*> out;
    for (Renderer2D* r : Registry())
        if (&r->GetScene() == &scene && r->visible && r->IsActiveAndEnabled()) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const Renderer2D* a, const Renderer2D* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex_ < b->creationIndex_;
    });
    return out;
}

Affine2 Renderer2D::LocalToWorld() const { return Affine2::FromAxisPoints(Object().WorldAxisPoints()); }

Rect Renderer2D::TransformedBounds(const Rect& local, const Affine2& m) {
    // All four corners are needed, since a turn can make any of them the extreme: a 2 by 2 square
    // turned 45 degrees needs a box about 2.83 wide.
    Vec2 corners[4] = {m.Apply(local.Min()), m.Apply({local.x + local.w, local.y}), m.Apply(local.Max()),
                       m.Apply({local.x, local.y + local.h})};
    Vec2 mn = corners[0], mx = corners[0];
    for (Vec2 c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

Rect Renderer2D::WorldBounds() const {
    Rect local = LocalBounds();
    return TransformedBounds(local, LocalToWorld());
}

Renderer2D::Stretch Renderer2D::WorldStretch() const {
    // Bounds on the stretch in any direction, not exact values: scales (2, 1) and (1, 3) on two
    // levels give least 1 and most 6, whatever the turns between them. Mirrored scales count by
    // size.
    Stretch s{1, 1};
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        Vec3 scale = o->LocalScale();
        float x = std::fabs(scale.x), y = std::fabs(scale.y);
        s.least *= std::min(x, y);
        s.most *= std::max(x, y);
    }
    return s;
}

// A turn carries a corner around the origin, never farther; the square has room for rounding.
bool Renderer2D::BoundsOverlap(const Rect& worldArea) const {
    Rect local = LocalBounds();
    float rx = std::max(std::fabs(local.x), std::fabs(local.x + local.w));
    float ry = std::max(std::fabs(local.y), std::fabs(local.y + local.h));
    // Local x from -1 to 3 and y from -2 to 2 give rx 3, ry 2 and, unscaled, a reach of about
    // 3.62.
    float reach = std::sqrt(rx * rx + ry * ry) * WorldStretch().most * 1.001f + 0.01f;
    if (!Rect::FromCenter(Object().Position().xy(), {2 * reach, 2 * reach}).Overlaps(worldArea)) return false;
    return TransformedBounds(local, LocalToWorld()).Overlaps(worldArea);
}

bool Renderer2D::IsVisibleTo(const Camera& camera) const {
    if (!visible || !IsActiveAndEnabled()) return false;
    return BoundsOverlap(camera.ViewRect());
}

bool Renderer2D::IsVisible() const {
    Camera* camera = Camera::Main();
    // A main camera belonging to another scene doesn't count.
    return camera && &camera->GetScene() == &GetScene() && IsVisibleTo(*camera);
}

}  // namespace engine
