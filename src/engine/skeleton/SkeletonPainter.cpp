/*
 * Paints a posed skeleton by walking its slots and nesting two transforms: the slot's bone, then
 * the shape's own offset, rotation and scale. Tints multiply on the way down, and whatever ends up
 * nearly transparent is skipped. Fill and outline are separate switches on DrawShape, which lets
 * Draw paint a merged attachment in two passes. The pose is only read, so it must be up to date
 * beforehand.
 */
#include "engine/skeleton/SkeletonPainter.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/TransformScope.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// An alpha of 1/255, about 0.0039, still passes.
bool Shows(Color c) { return c.a > 0.002f; }

void Outline(const Shape& s, Canvas2D& canvas, Color line) {
    if (s.lineWidth <= 0 || !Shows(line)) return;
    float w = s.lineWidth;
    switch (s.kind) {
        case ShapeKind::Circle: canvas.StrokeCircle({}, s.radius, w, line); break;
        case ShapeKind::Ellipse: canvas.StrokeEllipse({}, s.radii, w, line); break;
        case ShapeKind::Rect: canvas.StrokeRoundedRect(Rect::FromCenter({}, s.size), s.cornerRadius, w, line); break;
        case ShapeKind::Polygon: canvas.StrokePolygon(s.points, w, line); break;
        case ShapeKind::Star: canvas.StrokeStar({}, s.radius, s.innerRatio, s.tips, w, line); break;
        case ShapeKind::Line: canvas.Polyline(s.points, w, line); break;
        // Arcs and glows get no outline; text carries its own in the style set by the fill step.
        case ShapeKind::Arc:
        case ShapeKind::Glow:
        case ShapeKind::Text: break;
    }
}

}  // namespace

void SkeletonPainter::DrawShape(const Shape& s, Canvas2D& canvas, Color tint) {
    DrawShape(s, canvas, tint, true, true);
}

void SkeletonPainter::DrawShape(const Shape& s, Canvas2D& canvas, Color tint, bool fillPart, bool outlinePart) {
    TransformScope local(canvas, Affine2::TRS(s.offset, s.rotation, s.scale));
    Color fill = s.fill * tint;
    Color line = s.line * tint;
    if (fillPart && s.filled && Shows(fill)) {
        switch (s.kind) {
            case ShapeKind::Circle: canvas.FillCircle({}, s.radius, fill); break;
            case ShapeKind::Ellipse: canvas.FillEllipse({}, s.radii, fill); break;
            case ShapeKind::Rect: canvas.FillRoundedRect(Rect::FromCenter({}, s.size), s.cornerRadius, fill); break;
            case ShapeKind::Polygon: canvas.FillPolygon(s.points, fill); break;
            case ShapeKind::Star: canvas.FillStar({}, s.radius, s.innerRatio, s.tips, fill); break;
            case ShapeKind::Arc: canvas.FillArc({}, s.innerRadius, s.radius, s.startAngle, s.sweep, fill); break;
            case ShapeKind::Glow: canvas.FillRadialGradient({}, s.radius, fill, s.outer * tint); break;
            case ShapeKind::Text: {
                TextStyle style;
                style.size = s.textSize;
                style.color = fill;
                // The outline is drawn together with the glyphs, so in a merged attachment it
                // comes in the second pass.
                style.outlineColor = line;
                style.outlineWidth = s.lineWidth;
                style.fontStyle = FontStyle::Bold;
                canvas.Text(s.text, {}, style);
                break;
            }
            case ShapeKind::Line: break;
        }
    }
    // Stroked after the fill, so the inner half of the line is not covered by it.
    if (outlinePart) Outline(s, canvas, line);
}

void SkeletonPainter::Draw(const Skeleton& skeleton, Canvas2D& canvas, Color tint) {
    // Alphas multiply: a tint of 0.5, a skeleton at 0.5 and a slot at 0.5 draw at 0.125.
    Color whole = tint * skeleton.color;
    if (!Shows(whole)) return;
    for (const Slot& slot : skeleton.Slots()) {
        const Attachment* a = slot.GetAttachment();
        if (!a) continue;
        Color c = whole * slot.color;
        if (!Shows(c)) continue;
        TransformScope bone(canvas, slot.GetBone().WorldTransform());
        if (a->merged) {
            // All outlines go down first, so the fills that follow hide the strokes where shapes
            // overlap. A line has no fill, so it is stroked again in the second pass to keep its
            // place among the fills.
            for (const Shape& s : a->shapes) DrawShape(s, canvas, c, false, true);
            for (const Shape& s : a->shapes) DrawShape(s, canvas, c, true, s.kind == ShapeKind::Line);
        } else {
            for (const Shape& s : a->shapes) DrawShape(s, canvas, c);
        }
    }
}

}  // namespace engine
