#pragma once
// Whether a renderer's world bounds meet a rectangle, answered as Renderer2D::WorldBounds() would but
// mostly without working them out: far from the rectangle, a square around the object's origin that
// surely holds the bounds already says no.
#include "engine/render/Rect.h"

namespace engine {
class Renderer2D;
}

namespace game {

class BoundsTest {
public:
    // renderer.WorldBounds().Overlaps(area), exactly.
    static bool Meets(const engine::Renderer2D& renderer, const engine::Rect& area);
    // A square around the renderer's world origin that holds its world bounds: the local bounds'
    // farthest corner, stretched by the larger axis scale of the object and of each of its parents
    // (turns carry a corner around the origin, never farther), with room for rounding.
    static engine::Rect Reach(const engine::Renderer2D& renderer);
};

}  // namespace game
