#pragma once
// What a slot shows: one or more vector shapes in the bone's space, each with its own offset,
// rotation and scale, a fill and an optional darker outline. Colours are multiplied by the slot's
// and the skeleton's colour when drawn, so white parts take a tint exactly.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

enum class ShapeKind {
    Circle,   // radius
    Ellipse,  // radii
    Rect,     // size, cornerRadius (a rounded rectangle when > 0)
    Polygon,  // points (star-shaped around their centroid; triangles included)
    Star,     // radius, innerRatio, tips
    Line,     // points as a polyline, lineWidth, line colour only
    Arc,      // innerRadius..radius, startAngle, sweep
    Glow,     // radius: a radial gradient from fill at the centre to `outer` at the rim
    Text,     // text, textSize (bold, centred)
};

struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    Vec2 offset{};
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};

    float radius = 0.5f;
    Vec2 radii{0.5f, 0.5f};
    Vec2 size{1, 1};
    float cornerRadius = 0;
    std::vector<Vec2> points;
    float innerRatio = 0.5f;
    int tips = 5;
    float innerRadius = 0;
    float startAngle = 0;
    float sweep = 360;
    std::string text;
    float textSize = 0.5f;

    bool filled = true;
    Color fill = Color::White();
    Color outer = Color::Clear();  // Glow rim
    Color line = Color::Black();
    float lineWidth = 0;  // 0: no outline

    // Bounds in the attachment's space (offset, rotation and scale applied; outline included).
    Rect Bounds() const;
};

struct Attachment {
    std::string name;
    std::vector<Shape> shapes;
    // Draw every outline first, then every fill: overlapping shapes read as one outlined silhouette.
    bool merged = false;
    Rect bounds{};  // of all shapes
};

}  // namespace engine
