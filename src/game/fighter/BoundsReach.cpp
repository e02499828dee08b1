#include "game/fighter/BoundsReach.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"

namespace game {

bool BoundsReach::Meets(const engine::Renderer2D& renderer, const engine::Rect& area,
                       const engine::SceneObject* anchor) {
    // A running renderer may have its bounds pending (a skeleton's pose, worked out when read) and
    // answers quicker itself; a switched-off one has them settled, and reading them costs little.
    if (!renderer.IsActiveAndEnabled() && !Around(renderer, anchor).Overlaps(area)) return false;
    return renderer.BoundsOverlap(area);
}

engine::Rect BoundsReach::Around(const engine::Renderer2D& renderer, const engine::SceneObject* anchor) {
    return Carry(Corner(renderer), renderer.Object(), anchor);
}

float BoundsReach::Corner(const engine::Renderer2D& renderer) {
    const engine::Rect local = renderer.LocalBounds();
    const float rx = std::max(std::fabs(local.x), std::fabs(local.x + local.w));
    const float ry = std::max(std::fabs(local.y), std::fabs(local.y + local.h));
    return std::sqrt(rx * rx + ry * ry);
}

float BoundsReach::Stretch(const engine::SceneObject& object) {
    const engine::Vec3 s = object.LocalScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

float BoundsReach::Lift(float reach, const engine::SceneObject& object) {
    const engine::Vec3 t = object.LocalPosition();
    return reach * Stretch(object) + std::sqrt(t.x * t.x + t.y * t.y);
}

engine::Rect BoundsReach::Carry(float reach, const engine::SceneObject& object, const engine::SceneObject* anchor) {
    // From the anchor's origin (while below it the offsets count too) and from the object's own.
    float fromAnchor = reach, fromObject = reach;
    bool belowAnchor = anchor != nullptr;
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == anchor) belowAnchor = false;
        fromAnchor = belowAnchor ? Lift(fromAnchor, *o) : fromAnchor * Stretch(*o);
        fromObject *= Stretch(*o);
    }
    // An anchor never met is not above the object.
    const bool anchored = anchor && !belowAnchor;
    return Square((anchored ? anchor : &object)->Position().xy(), anchored ? fromAnchor : fromObject);
}

engine::Rect BoundsReach::Spread(float reach, const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) reach *= Stretch(*o);
    return Square(object.Position().xy(), reach);
}

engine::Rect BoundsReach::Square(engine::Vec2 centre, float reach) {
    // Room for the rounding of the transforms the exact bounds go through.
    const float r = reach * 1.001f + 0.01f;
    return engine::Rect::FromCenter(centre, {2 * r, 2 * r});
}

}  // namespace game
