#pragma once
// A UI image: a vector shape (rectangle, rounded rectangle, circle, ellipse, ring, capsule) in `color`
// with optional outline, drop shadow and highlight, or a sprite over its rectangle. Filled images show
// only a part: horizontal, vertical or radial (Radial360) by fillAmount, which is kept in 0..1.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Shape { Rect, RoundedRect, Circle, Ellipse, Ring, Capsule };
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
    static constexpr int kOriginBottom = 0, kOriginRight = 1, kOriginTop = 2, kOriginLeft = 3;

    Shape shape = Shape::Rect;
    float cornerRadius = 24;   // RoundedRect
    float ringThickness = 20;  // Ring
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0};  // alpha 0: no drop shadow
    Vec2 shadowOffset{0, -10};
    float shadowBlur = 14;
    bool highlight = false;  // a soft light band on the upper half
    std::shared_ptr<const Sprite> sprite;
    bool preserveAspect = false;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = kOriginTop;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (not-a-number counts as 0).
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

    void Draw(UiDrawContext& context) const override;

private:
    Rect ContentRect(const Rect& rect) const;
    void DrawShape(UiDrawContext& context, const Rect& rect, Color c) const;
    void DrawFilled(UiDrawContext& context, const Rect& rect, Color c) const;
    void DrawRadial(UiDrawContext& context, const Rect& rect, Color c) const;
    void DrawHighlight(UiDrawContext& context, const Rect& rect, float alpha) const;

    float fillAmount_ = 1;
};

}  // namespace engine::ui
