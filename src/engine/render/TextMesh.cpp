/*
 * Measures and draws a text block around its anchor. Both paths work in font pixels and convert
 * with UnitsPerPixel, so bounds and drawing share one scale.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/TransformScope.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {
// Offset of the block's lower-left corner from the anchor point, in y-up units.
Vec2 AnchorOffset(TextAnchor anchor, Vec2 size) {
    // Relies on TextAnchor running left to right, upper row first: value 4 gives column 1, row 1
    // and an offset of minus half the size.
    int col = int(anchor) % 3, row = int(anchor) / 3;  // row 0 = upper
    return {-size.x * 0.5f * col, -size.y * (1.0f - 0.5f * row)};
}
}  // namespace

std::shared_ptr<Font> TextMesh::ResolvedFont() const { return font ? font : Font::Default(); }

Vec2 TextMesh::LocalSize() const {
    int px = EffectiveFontSize();
    Vec2 pixels;
    if (auto f = ResolvedFont()) {
        pixels = f->Measure(text, px, fontStyle, lineSpacing);
    } else {
        // Rough guess without a font: "+10" at 32 px gives 57.6 x 38.4 pixels. Line breaks add
        // width, not height.
        pixels = {float(Utf8::Length(text)) * px * 0.6f, float(px) * 1.2f};
    }
    return pixels * UnitsPerPixel();
}

Rect TextMesh::LocalBounds() const {
    Vec2 size = LocalSize();
    Vec2 corner = AnchorOffset(anchor, size);
    return Rect{corner.x, corner.y, size.x, size.y};
}

void TextMesh::Draw(Canvas2D& canvas) {
    if (text.empty() || color.a <= 0) return;
    TextStyle style;
    style.size = float(EffectiveFontSize());
    style.color = color;
    style.outlineColor = outlineColor;
    style.outlineWidth = outlineColor.a > 0 ? outlineWidth : 0;
    style.anchor = anchor;
    style.alignment = alignment;
    style.fontStyle = fontStyle;
    style.lineSpacing = lineSpacing;
    style.font = font;
    // The scope must outlive the Text call, since style sizes are in font pixels.
    TransformScope scope(canvas, Affine2::Scale(UnitsPerPixel()));
    canvas.Text(text, {0, 0}, style);
}

}  // namespace engine
