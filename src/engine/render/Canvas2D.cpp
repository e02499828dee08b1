#include "engine/render/Canvas2D.h"

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"

namespace engine {

class Canvas2D::Batch {};
class Canvas2D::TextCache {};
class Canvas2D::ImageCache {};

Canvas2D::Canvas2D(SDL_Renderer* renderer) : renderer_(renderer) {}
Canvas2D::~Canvas2D() = default;

void Canvas2D::SetTransform(const Affine2& toPixels) { transform_ = toPixels; }
void Canvas2D::PushTransform(const Affine2& localToCurrent) {
    transformStack_.push_back(transform_);
    transform_ = transform_ * localToCurrent;
}
void Canvas2D::PushWorld(const Camera& camera) {
    transformStack_.push_back(transform_);
    transform_ = Screen::DesignToPixels() * camera.WorldToDesign();
}
void Canvas2D::PushDesignPixels() {
    transformStack_.push_back(transform_);
    transform_ = Screen::DesignToPixels();
}
void Canvas2D::PopTransform() {
    if (transformStack_.empty()) return;
    transform_ = transformStack_.back();
    transformStack_.pop_back();
}
float Canvas2D::PixelsPerUnit() const { return transform_.MeanScale(); }

void Canvas2D::FillRect(const Rect&, Color) {}
void Canvas2D::StrokeRect(const Rect&, float, Color) {}
void Canvas2D::FillRoundedRect(const Rect&, float, Color) {}
void Canvas2D::StrokeRoundedRect(const Rect&, float, float, Color) {}
void Canvas2D::FillRectGradient(const Rect&, Color, Color) {}
void Canvas2D::SoftShadow(const Rect&, float, float, Color) {}
void Canvas2D::FillCircle(Vec2, float, Color) {}
void Canvas2D::StrokeCircle(Vec2, float, float, Color) {}
void Canvas2D::FillEllipse(Vec2, Vec2, Color, float) {}
void Canvas2D::StrokeEllipse(Vec2, Vec2, float, Color, float) {}
void Canvas2D::FillArc(Vec2, float, float, float, float, Color) {}
void Canvas2D::FillRadialGradient(Vec2, float, Color, Color) {}
void Canvas2D::FillPolygon(std::span<const Vec2>, Color) {}
void Canvas2D::StrokePolygon(std::span<const Vec2>, float, Color, bool) {}
void Canvas2D::FillStar(Vec2, float, float, int, Color, float) {}
void Canvas2D::StrokeStar(Vec2, float, float, int, float, Color, float) {}
void Canvas2D::Line(Vec2, Vec2, float, Color) {}
void Canvas2D::Polyline(std::span<const Vec2>, float, Color) {}
void Canvas2D::Triangles(std::span<const Vertex>) {}
void Canvas2D::Text(std::string_view, Vec2, const TextStyle&) {}
Vec2 Canvas2D::MeasureText(std::string_view utf8, const TextStyle& style) const {
    auto font = style.font ? style.font : Font::Default();
    if (!font) return {};
    return font->Measure(utf8, int(style.size + 0.5f), style.fontStyle, style.lineSpacing);
}
void Canvas2D::DrawImage(const Image&, const Rect&, Color) {}
void Canvas2D::PushClip(const Rect&) {}
void Canvas2D::PopClip() {}
void Canvas2D::BeginFrame() { ++frame_; stats_ = {}; }
void Canvas2D::Flush() {}
void Canvas2D::TrimCaches(int) {}

}  // namespace engine
