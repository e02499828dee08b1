#pragma once
// A sprite drawn from a vector shape (no image files): a circle, ellipse, rounded rectangle, polygon,
// star... of `size` world units (local units of its object) with an optional outline and a soft
// highlight. `pivot` (0..1 across the size, default the centre) sits at the object's position.
//
// Tiled draw mode repeats the shape along x: the sprite is `size.x` tiles wide, each tile a cell of
// `tileSize` local units (default 1 x 1) holding the shape inset by `tileGap`; a fractional size.x draws
// the last tile partly (a health bar of slots). The tiled sprite's width is size.x * tileSize.x.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class Image;

class SpriteRenderer : public Renderer2D {
public:
    enum class Shape { Rect, RoundedRect, Circle, Ellipse, Capsule, Triangle, Diamond, Star, Polygon, Ring, Image };
    enum class DrawMode { Simple, Tiled };

    Shape shape = Shape::Circle;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    DrawMode drawMode = DrawMode::Simple;
    Vec2 tileSize{1, 1};
    float tileGap = 0;             // inset of the shape inside each tile cell, local units per side

    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0;          // local units
    float cornerRadius = 0.15f;      // RoundedRect; local units
    float starInnerRatio = 0.5f;     // Star: inner radius / outer radius
    int starPoints = 5;
    float ringThickness = 0.15f;     // Ring: local units
    std::vector<Vec2> points;        // Polygon: vertices in units of `size` around the pivot (-0.5..0.5)
    bool highlight = false;          // a soft light spot towards the top-left
    Color highlightColor{1, 1, 1, 0.35f};
    const engine::Image* image = nullptr;  // Shape::Image: drawn stretched over the size (not owned)

    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }
    // Local width as drawn: size.x in Simple mode, size.x * tileSize.x in Tiled mode.
    float Width() const;
    // Number of whole tiles and the fraction of the last one (Tiled mode).
    int WholeTiles() const;
    float PartialTile() const;

    Rect LocalBounds() const override;
    void Draw(Canvas2D& canvas) override;

private:
    void DrawShape(Canvas2D& canvas, const Rect& cell, float widthFraction) const;
    void DrawHighlight(Canvas2D& canvas, const Rect& cell) const;
};

}  // namespace engine
