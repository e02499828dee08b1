/*
 * Draws a sprite or a vector shape into the object's local rectangle, y up. Draw fits the
 * rectangle to the sprite, then layers shadow, body and highlight in that order, so each covers
 * the one before. The body goes straight to DrawShape, or through DrawFilled, which clips the
 * shape for linear fills and hands a partial radial fill to DrawRadial. Colours reaching these
 * helpers already carry the context's alpha.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
float Radius(const Rect& r) { return std::min(r.w, r.h) * 0.5f; }

// The point where a ray from the centre at `degrees` leaves the rectangle.
Vec2 RectEdge(const Rect& r, float degrees) {
    // The ray leaves through whichever side it reaches first, so the smaller distance wins. On a
    // 200 by 100 rectangle at 45 degrees, tx is about 141 and ty about 71, which gives a point 50
    // right and 50 up from the centre. A direction almost parallel to an axis gets 1e9 in place of
    // a division by nearly zero.
    Vec2 c = r.Center();
    Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    float tx = std::fabs(d.x) > 1e-6f ? (r.w * 0.5f) / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.h * 0.5f) / std::fabs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // Not-a-number is caught first because clamp compares, and such comparisons are false, so it
    // would pass straight through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (RectTransform* rect = GetRectTransform(); rect && sprite) rect->SetSize(sprite->size);
}

Rect Image::ContentRect(const Rect& rect) const {
    // A sprite without a positive size would make the division below meaningless, so it fills the
    // whole rectangle.
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return rect;
    // The smaller ratio keeps the whole sprite inside: 200 by 100 in a 300 by 300 rectangle scales
    // by 1.5 to 300 by 150, centred.
    float scale = std::min(rect.w / sprite->size.x, rect.h / sprite->size.y);
    return Rect::FromCenter(rect.Center(), sprite->size * scale);
}

void Image::DrawShape(UiDrawContext& context, const Rect& r, Color c) const {
    Canvas2D& canvas = context.canvas;
    if (sprite) {
        // The sprite's own draw function wins over its image. A sprite with neither draws nothing,
        // and a set sprite also bypasses the shape and outline below.
        if (sprite->draw) sprite->draw(canvas, r, c);
        else if (sprite->image) canvas.DrawImage(*sprite->image, r, c);
        return;
    }
    bool outline = outlineWidth > 0 && outlineColor.a > 0;
    // The outline has its own colour, so the context's alpha must be applied here; c had it
    // applied in DrawColor.
    Color oc = outlineColor.WithAlpha(outlineColor.a * context.alpha);
    switch (shape) {
        case Shape::Rect:
            canvas.FillRect(r, c);
            if (outline) canvas.StrokeRect(r, outlineWidth, oc);
            break;
        case Shape::RoundedRect:
        case Shape::Capsule: {
            // Capped at half the shorter side, where the ends become half circles: a 200 by 60
            // rectangle allows at most 30.
            float radius = shape == Shape::Capsule ? Radius(r) : std::min(cornerRadius, Radius(r));
            canvas.FillRoundedRect(r, radius, c);
            if (outline) canvas.StrokeRoundedRect(r, radius, outlineWidth, oc);
            break;
        }
        case Shape::Circle:
            canvas.FillCircle(r.Center(), Radius(r), c);
            if (outline) canvas.StrokeCircle(r.Center(), Radius(r), outlineWidth, oc);
            break;
        case Shape::Ellipse:
            canvas.FillEllipse(r.Center(), r.Size() * 0.5f, c);
            if (outline) canvas.StrokeEllipse(r.Center(), r.Size() * 0.5f, outlineWidth, oc);
            break;
        case Shape::Ring: {
            float outer = Radius(r);
            // A band thicker than the radius stops at the centre and becomes a full disc.
            canvas.FillArc(r.Center(), std::max(0.0f, outer - ringThickness), outer, 0, 360, c);
            break;
        }
    }
}

void Image::DrawRadial(UiDrawContext& context, const Rect& r, Color c) const {
    static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left (y up)
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise fill sweeps negatively: a quarter fill from the
    // top runs from 90 by -90 to 0, the right side.
    float sweep = 360 * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
    Canvas2D& canvas = context.canvas;
    if (shape == Shape::Circle || shape == Shape::Ring) {
        float outer = Radius(r);
        float inner = shape == Shape::Ring ? std::max(0.0f, outer - ringThickness) : 0.0f;
        canvas.FillArc(r.Center(), inner, outer, start, sweep, c);
        return;
    }
    // Other shapes: a fan over the rectangle.
    int steps = std::max(2, int(std::fabs(sweep) / 4));
    std::vector<Canvas2D::Vertex> tris;
    Vec2 centre = r.Center();
    // Each step spans about 4 degrees: a 90 degree sweep takes int(90 / 4) = 22 triangles.
    // Neighbours compute their shared edge point from the same fraction, so they meet without a
    // gap.
    for (int i = 0; i < steps; ++i) {
        Vec2 a = RectEdge(r, start + sweep * float(i) / steps);
        Vec2 b = RectEdge(r, start + sweep * float(i + 1) / steps);
        tris.push_back({centre, c});
        tris.push_back({a, c});
        tris.push_back({b, c});
    }
    canvas.Triangles(tris);
}

void Image::DrawFilled(UiDrawContext& context, const Rect& r, Color c) const {
    if (fillAmount_ <= 0) return;
    if (fillAmount_ >= 1) {
        DrawShape(context, r, c);
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(context, r, c);
        return;
    }
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.w = r.w * fillAmount_;
        // The far origin keeps the opposite edge fixed: width 200 filled to 0.25 from the right
        // shows 50 units starting at x + 150.
        if (fillOrigin == 1) part.x = r.x + r.w - part.w;
    } else {
        part.h = r.h * fillAmount_;
        if (fillOrigin == 1) part.y = r.y + r.h - part.h;
    }
    // The shape is drawn at full size under the clip, so corners and sprites are cut off and not
    // squeezed as the amount changes. The clip must be popped before returning, or it would go on
    // limiting later drawing.
    context.canvas.PushClip(part);
    DrawShape(context, r, c);
    context.canvas.PopClip();
}

void Image::DrawHighlight(UiDrawContext& context, const Rect& r, float alpha) const {
    Color light{1, 1, 1, 0.24f * alpha};
    if (shape == Shape::Circle || shape == Shape::Ellipse || shape == Shape::Ring) {
        Vec2 c = r.Center();
        Vec2 radii{r.w * 0.24f, r.h * 0.13f};
        context.canvas.FillEllipse({c.x - r.w * 0.1f, c.y + r.h * 0.24f}, radii, light, 20);
        return;
    }
    // With y up, the band covers 58 to 84 percent of the height.
    Rect band{r.x + r.w * 0.08f, r.y + r.h * 0.58f, r.w * 0.84f, r.h * 0.26f};
    float radius = shape == Shape::Rect ? 0 : band.h * 0.5f;
    context.canvas.FillRoundedRect(band, radius, light);
}

void Image::Draw(UiDrawContext& context) const {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = ContentRect(rect->LocalRect());
    Color c = DrawColor(context.alpha);
    if (shadowColor.a > 0 && !sprite) {
        Rect shadow{r.x + shadowOffset.x, r.y + shadowOffset.y, r.w, r.h};
        float radius = shape == Shape::Rect ? 0 : (shape == Shape::RoundedRect ? cornerRadius : Radius(r));
        context.canvas.SoftShadow(shadow, radius, shadowBlur, shadowColor.WithAlpha(shadowColor.a * context.alpha * c.a));
    }
    if (type == Type::Filled) DrawFilled(context, r, c);
    else DrawShape(context, r, c);
    if (highlight && !sprite && type == Type::Simple) DrawHighlight(context, r, c.a);
}

}  // namespace engine::ui
