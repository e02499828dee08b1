#pragma once
// Draws a posed skeleton through Canvas2D in skeleton space (the caller sets up the canvas transform
// to the skeleton's place): slots in draw order, each attachment's shapes with the slot colour,
// the skeleton colour and an extra tint multiplied in.
#include "engine/core/Math.h"

namespace engine {

class Canvas2D;
class Skeleton;
struct Shape;

class SkeletonPainter {
public:
    static void Draw(const Skeleton& skeleton, Canvas2D& canvas, Color tint = Color::White());
    static void DrawShape(const Shape& shape, Canvas2D& canvas, Color tint);
    static void DrawShape(const Shape& shape, Canvas2D& canvas, Color tint, bool fill, bool outline);
};

}  // namespace engine
