/*
 * Builds the arena from the tuning's bounds: a floor object that paints itself through DrawFloor
 * and a ring of circle colliders around it. The painted wall and the colliders share kWallInset,
 * so what the player sees and what stops a fighter meet at the same line. DrawFloor paints from
 * back to front, and later fills cover parts of earlier ones. The root is activated last, once
 * floor and walls hang under it.
 */
#include "game/match/Arena.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/CustomRenderer.h"
#include "game/fighter/CollisionCategories.h"
#include "game/tuning/MatchTuning.h"

namespace game {
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {
const Color kOutside = Color::FromHex("#2d4a5a");
const Color kFloorA = Color::FromHex("#e8f3e4");
const Color kFloorB = Color::FromHex("#dcecd6");
const Color kFloorLine = Color::FromHex("#cfe3c8");
const Color kWall = Color::FromHex("#9cc39a");
const Color kWallEdge = Color::FromHex("#6f9b70");
const Color kWallShadow{0.2f, 0.35f, 0.22f, 0.28f};

struct Bounds {
    float minX, maxX, minY, maxY;
};

void DrawFloor(engine::Canvas2D& canvas, const Bounds& b) {
    const float inset = Arena::kWallInset;
    const Rect inner = Rect::FromMinMax({b.minX - inset, b.minY - inset}, {b.maxX + inset, b.maxY + inset});
    // Without a main camera the view falls back to the arena and a margin of 60 around it.
    Rect view = inner.Expanded(60);
    if (engine::Camera* camera = engine::Camera::Main()) view = camera->ViewRect().Expanded(1);
    canvas.FillRect(view, kOutside);
    const float wall = Arena::kWallThickness;
    canvas.FillRoundedRect(inner.Expanded(wall), wall, kWallEdge);
    canvas.FillRoundedRect(inner.Expanded(wall * 0.8f), wall * 0.8f, kWall);
    canvas.FillRect(inner, kFloorA);
    // Checker tiles, only those in view.
    const float t = Arena::kTileSize;
    // Rounds the view's edge down to a tile border counted from the inner corner, so the pattern
    // stays put while the camera moves. With inner.x = -20.6 and view.x = -7, 13.6 / 5 floors to 2
    // and x0 becomes -10.6.
    const float x0 = std::max(inner.x, std::floor((view.x - inner.x) / t) * t + inner.x);
    const float y0 = std::max(inner.y, std::floor((view.y - inner.y) / t) * t + inner.y);
    const float x1 = std::min(inner.x + inner.w, view.x + view.w);
    const float y1 = std::min(inner.y + inner.h, view.y + view.h);
    for (float y = y0; y < y1; y += t)
        for (float x = x0; x < x1; x += t) {
            // x and y grow by repeated float addition and may land just below a whole tile, so the
            // index is rounded, not truncated.
            int ix = static_cast<int>(std::lround((x - inner.x) / t)), iy = static_cast<int>(std::lround((y - inner.y) / t));
            if ((ix + iy) % 2 == 0) continue;
            // The last column and row are cut at the wall's inner edge when the arena is not a
            // whole number of tiles.
            Rect tile = Rect::FromMinMax({x, y}, {std::min(x + t, inner.x + inner.w), std::min(y + t, inner.y + inner.h)});
            canvas.FillRect(tile, kFloorB);
        }
    for (float x = x0; x < x1; x += t) canvas.Line({x, std::max(y0, inner.y)}, {x, y1}, 0.04f, kFloorLine);
    for (float y = y0; y < y1; y += t) canvas.Line({std::max(x0, inner.x), y}, {x1, y}, 0.04f, kFloorLine);
    // Soft inner shadow along the wall: overlapping bands fading inwards.
    const float bands[][3] = {{0.1f, 0.2f, 1.0f}, {0.3f, 0.25f, 0.55f}, {0.55f, 0.3f, 0.25f}};
    // The third number of a band scales the shadow's alpha of 0.28, giving 0.28, 0.154 and 0.07
    // from the wall inwards.
    for (const auto& band : bands)
        canvas.StrokeRoundedRect(inner.Expanded(-band[0]), 0.3f, band[1], kWallShadow.WithAlpha(kWallShadow.a * band[2]));
}
}  // namespace

engine::SceneObject& Arena::Build(engine::Scene& scene, const MatchTuning& tuning) {
    engine::SceneObject& root = scene.CreateObject("Arena", nullptr, false);
    engine::SceneObject& floor = scene.CreateObject("Floor", &root);
    auto& renderer = floor.AddComponent<engine::CustomRenderer>();
    const Bounds b{tuning.min_x_position, tuning.max_x_position, tuning.min_y_position, tuning.max_y_position};
    renderer.bounds = Rect::FromMinMax({b.minX, b.minY}, {b.maxX, b.maxY}).Expanded(200);
    renderer.sortingOrder = -100;
    // The bounds are captured by value because drawing happens after Build has returned.
    renderer.draw = [b](engine::Canvas2D& canvas) { DrawFloor(canvas, b); };
    BuildWalls(scene, root, tuning);
    root.SetActive(true);
    return root;
}

// Must follow the loops in BuildWalls. For bounds 40 by 40, w is 41.2, which gives 11 gaps and 12
// circles a side, 48 in all.
int Arena::WallCircleCount(const MatchTuning& tuning) {
    const float w = tuning.max_x_position - tuning.min_x_position + 2 * kWallInset;
    const float h = tuning.max_y_position - tuning.min_y_position + 2 * kWallInset;
    return 2 * (static_cast<int>(std::ceil(w / kWallSpacing)) + 1) + 2 * (static_cast<int>(std::ceil(h / kWallSpacing)) + 1);
}

void Arena::BuildWalls(engine::Scene& scene, engine::SceneObject& root, const MatchTuning& tuning) {
    engine::SceneObject& walls = scene.CreateObject("Walls", &root);
    const float r = kWallCircleRadius;
    // Centres stand one radius behind the wall's line, so with min_x_position = -20 the centre is
    // at -40.6 and the circle's edge at -20.6.
    const float left = tuning.min_x_position - kWallInset - r, right = tuning.max_x_position + kWallInset + r;
    const float bottom = tuning.min_y_position - kWallInset - r, top = tuning.max_y_position + kWallInset + r;
    auto add = [&](Vec2 p) {
        engine::SceneObject& o = scene.CreateObject("Wall", &walls);
        o.SetLocalPosition({p.x, p.y, 0});
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        c.SetRadius(r);
        c.SetFilter(CollisionCategories::kWall, CollisionCategories::kWallFeeler);
    };
    const float w = tuning.max_x_position - tuning.min_x_position + 2 * kWallInset;
    const float h = tuning.max_y_position - tuning.min_y_position + 2 * kWallInset;
    // Rounding up keeps the gap at or below kWallSpacing: 41.2 / 11 is about 3.75. The inset keeps
    // w and h above zero even for equal bounds, so the divisions below have at least one gap.
    const int nx = static_cast<int>(std::ceil(w / kWallSpacing)), ny = static_cast<int>(std::ceil(h / kWallSpacing));
    const float x0 = tuning.min_x_position - kWallInset, y0 = tuning.min_y_position - kWallInset;
    for (int i = 0; i <= nx; ++i) {
        float x = x0 + w * static_cast<float>(i) / static_cast<float>(nx);
        add({x, bottom});
        add({x, top});
    }
    for (int i = 0; i <= ny; ++i) {
        float y = y0 + h * static_cast<float>(i) / static_cast<float>(ny);
        add({left, y});
        add({right, y});
    }
}

}  // namespace game
