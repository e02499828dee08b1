#pragma once
// Whether a renderer's world bounds meet a rectangle, answered as Renderer2D::BoundsOverlap() would but,
// for a switched-off renderer far from the rectangle, without asking it: a square that surely holds the
// bounds, around the origin of the renderer's object or of one of its ancestors, already says no.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {
class Renderer2D;
class SceneObject;
}  // namespace engine

namespace game {

class BoundsReach {
public:
    // renderer.BoundsOverlap(area) (that is, WorldBounds().Overlaps(area)), exactly. The square is centred on `anchor` when it is the
    // renderer's object or an ancestor of it (one whose world position is already known saves working
    // out the renderer's), otherwise on the renderer's object.
    static bool Meets(const engine::Renderer2D& renderer, const engine::Rect& area,
                      const engine::SceneObject* anchor = nullptr);
    // A square around the anchor's world origin that holds the renderer's world bounds: Carry of the
    // local bounds' corner from the renderer's object.
    static engine::Rect Around(const engine::Renderer2D& renderer, const engine::SceneObject* anchor = nullptr);

    // The distance from the renderer's origin to the farthest corner of its local bounds.
    static float Corner(const engine::Renderer2D& renderer);
    // A distance from the object's origin in its own units, as a distance from its parent's origin in the
    // parent's units: stretched by the larger axis scale (turns carry a point around, never farther) and
    // moved by the object's offset.
    static float Lift(float reach, const engine::SceneObject& object);
    // A square around the anchor's world origin (the object's when the anchor is not the object or above
    // it) that holds every point within `reach` of the object's origin in the object's units, with room
    // for rounding: lifted up to the anchor, then stretched by the anchor and the levels above it.
    static engine::Rect Carry(float reach, const engine::SceneObject& object, const engine::SceneObject* anchor);
    // Carry from the object to itself: a square around its world origin holding every point within
    // `reach` of it in its own units.
    static engine::Rect Spread(float reach, const engine::SceneObject& object);

private:
    static float Stretch(const engine::SceneObject& object);
    static engine::Rect Square(engine::Vec2 centre, float reach);
};

}  // namespace game
