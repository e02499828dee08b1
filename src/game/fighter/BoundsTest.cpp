/*
 * Judges overlap in two stages: a square built from the local bounds and the chain of scales
 * settles distant renderers, and the world bounds are read only when that square touches the area.
 */
#include "game/fighter/BoundsTest.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"

namespace game {

bool BoundsTest::Meets(const engine::Renderer2D& renderer, const engine::Rect& area) {
    if (!Reach(renderer).Overlaps(area)) return false;
    return renderer.WorldBounds().Overlaps(area);
}

engine::Rect BoundsTest::Reach(const engine::Renderer2D& renderer) {
    const engine::SceneObject& object = renderer.Object();
    const engine::Rect local = renderer.LocalBounds();
    // The origin may lie inside or outside the bounds, so the farther edge counts: x = -3 with w =
    // 4 has edges at -3 and 1, giving rx = 3.
    const float rx = std::max(std::fabs(local.x), std::fabs(local.x + local.w));
    const float ry = std::max(std::fabs(local.y), std::fabs(local.y + local.h));
    float reach = std::sqrt(rx * rx + ry * ry);
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        const engine::Vec3 s = o->LocalScale();
        reach *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    reach = reach * 1.001f + 0.01f;
    return engine::Rect::FromCenter(object.Position().xy(), {2 * reach, 2 * reach});
}

}  // namespace game
