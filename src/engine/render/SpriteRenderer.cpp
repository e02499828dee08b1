/*
 * Turns a shape, a size and a pivot into Canvas2D fill and stroke calls. Draw places the sprite's
 * rectangle around the pivot and hands DrawShape one cell in Simple mode, or a row of cells in
 * Tiled mode. DrawShape fits the shape into its cell and ends with the optional highlight. Tile
 * counts and bounds are worked out from the public fields on each call, so nothing needs
 * refreshing when a field changes.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/render/TransformScope.h"

namespace engine {

float SpriteRenderer::Width() const { return drawMode == DrawMode::Tiled ? size.x * tileSize.x : size.x; }

// The tolerance makes a size.x of 2.99995 count as 3 whole tiles; PartialTile then gets a negative
// remainder and returns 0.
int SpriteRenderer::WholeTiles() const { return size.x > 0 ? int(std::floor(size.x + 1e-4f)) : 0; }

float SpriteRenderer::PartialTile() const {
    float frac = std::max(0.0f, size.x) - float(WholeTiles());
    return frac > 1e-4f ? frac : 0.0f;
}

Rect SpriteRenderer::LocalBounds() const {
    float w = std::fabs(Width()), h = std::fabs(size.y);
    float pad = outlineColor.a > 0 ? outlineWidth * 0.5f : 0.0f;
    return Rect{-pivot.x * w, -pivot.y * h, w, h}.Expanded(pad);
}

void SpriteRenderer::Draw(Canvas2D& canvas) {
    float w = Width(), h = size.y;
    if (w <= 0 || h <= 0) return;
    Rect area{-pivot.x * w, -pivot.y * h, w, h};
    if (drawMode == DrawMode::Simple) {
        DrawShape(canvas, area, 1.0f);
        return;
    }
    float cellW = tileSize.x;
    int whole = WholeTiles();
    for (int i = 0; i < whole; ++i) DrawShape(canvas, Rect{area.x + i * cellW, area.y, cellW, h}, 1.0f);
    // The last tile passes its full cell plus a fraction, so DrawShape insets the gap before
    // narrowing: a 1-unit cell with gap 0.1 and part 0.4 is drawn 0.8 * 0.4 = 0.32 wide. The shape
    // is squeezed, not cut off.
    if (float part = PartialTile(); part > 0)
        DrawShape(canvas, Rect{area.x + whole * cellW, area.y, cellW, h}, part);
}

void SpriteRenderer::DrawShape(Canvas2D& canvas, const Rect& cellIn, float widthFraction) const {
    Rect cell = drawMode == DrawMode::Tiled ? cellIn.Expanded(-tileGap) : cellIn;
    if (cell.w <= 0 || cell.h <= 0) return;
    cell.w *= widthFraction;
    const bool outline = outlineColor.a > 0 && outlineWidth > 0;
    const Vec2 c = cell.Center();
    const Vec2 r = cell.Size() * 0.5f;
    const float corner = std::min(cornerRadius, std::min(cell.w, cell.h) * 0.5f);
    switch (shape) {
    case Shape::Rect:
        canvas.FillRect(cell, color);
        if (outline) canvas.StrokeRect(cell, outlineWidth, outlineColor);
        break;
    case Shape::RoundedRect:
    case Shape::Capsule: {
        float rad = shape == Shape::Capsule ? std::min(cell.w, cell.h) * 0.5f : corner;
        canvas.FillRoundedRect(cell, rad, color);
        if (outline) canvas.StrokeRoundedRect(cell, rad, outlineWidth, outlineColor);
        break;
    }
    case Shape::Circle:
    case Shape::Ellipse:
        canvas.FillEllipse(c, r, color);
        if (outline) canvas.StrokeEllipse(c, r, outlineWidth, outlineColor);
        break;
    case Shape::Ring: {
        // The arc is a circle of radius r.y with x stretched by r.x / r.y, so with r = (2, 1) the
        // band is twice as thick at the sides as at the top.
        TransformScope scope(canvas, Affine2::Translate(c) * Affine2::Scale(Vec2{r.x / std::max(r.y, 1e-6f), 1}));
        canvas.FillArc({0, 0}, std::max(0.0f, r.y - ringThickness), r.y, 0, 360, color);
        break;
    }
    case Shape::Triangle:
    case Shape::Diamond:
    case Shape::Polygon:
    case Shape::Star: {
        std::vector<Vec2> pts;
        if (shape == Shape::Triangle) pts = {{0, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        else if (shape == Shape::Diamond) pts = {{0, 0.5f}, {-0.5f, 0}, {0, -0.5f}, {0.5f, 0}};
        else if (shape == Shape::Polygon) pts = points;
        else {
            // Outer and inner corners alternate from the top: 5 points give 10 corners, 36 degrees
            // apart.
            int n = std::max(2, starPoints);
            for (int i = 0; i < n * 2; ++i) {
                float ang = (90.0f + i * 180.0f / n) * kDeg2Rad;
                float rad = (i % 2 == 0) ? 0.5f : 0.5f * starInnerRatio;
                pts.push_back({std::cos(ang) * rad, std::sin(ang) * rad});
            }
        }
        // A Polygon with under 3 points has no body, but the break only leaves the switch, so a
        // highlight is still drawn.
        if (pts.size() < 3) break;
        for (Vec2& p : pts) p = {c.x + p.x * cell.w, c.y + p.y * cell.h};
        canvas.FillPolygon(pts, color);
        if (outline) canvas.StrokePolygon(pts, outlineWidth, outlineColor, true);
        break;
    }
    case Shape::Image:
        if (image) canvas.DrawImage(*image, cell, color);
        break;
    }
    if (highlight) DrawHighlight(canvas, cell);
}

void SpriteRenderer::DrawHighlight(Canvas2D& canvas, const Rect& cell) const {
    Vec2 c = cell.Center() + Vec2{-cell.w * 0.18f, cell.h * 0.2f};
    Vec2 r{cell.w * 0.22f, cell.h * 0.14f};
    Color hc = highlightColor;
    // Scaling by the sprite's alpha makes the highlight fade out with it.
    hc.a *= color.a;
    canvas.FillEllipse(c, r, hc, 20);
}

}  // namespace engine
