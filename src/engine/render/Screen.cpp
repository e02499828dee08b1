/*
 * Keeps one shared set of design and output sizes and works out the letterbox afresh on each call,
 * so a size change needs no update step. Window or touch positions first become output pixels,
 * then go through the inverse of DesignToPixels.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

Screen::State Screen::s_{};

void Screen::SetDesignSize(int width, int height) {
    s_.designW = std::max(1, width);
    s_.designH = std::max(1, height);
}

void Screen::SetOutput(int pixelWidth, int pixelHeight, float pixelDensity) {
    s_.outputW = std::max(1, pixelWidth);
    s_.outputH = std::max(1, pixelHeight);
    s_.density = pixelDensity > 0 ? pixelDensity : 1.0f;
}

float Screen::DesignScale() {
    // The tighter axis decides, so the whole design area fits: 1080x1920 in a 1920x1080 output
    // gives min(1.78, 0.5625) = 0.5625.
    return std::min(float(s_.outputW) / float(s_.designW), float(s_.outputH) / float(s_.designH));
}

Rect Screen::Viewport() {
    float scale = DesignScale();
    float w = s_.designW * scale, h = s_.designH * scale;
    return {(s_.outputW - w) * 0.5f, (s_.outputH - h) * 0.5f, w, h};
}

Affine2 Screen::DesignToPixels() {
    Rect vp = Viewport();
    return Affine2::Translate(vp.Min()) * Affine2::Scale(DesignScale());
}

Vec2 Screen::PixelsToDesign(Vec2 pixels) { return DesignToPixels().Inverse().Apply(pixels); }

Vec2 Screen::WindowPointToDesign(Vec2 points) { return PixelsToDesign(points * s_.density); }

Vec2 Screen::NormalizedToDesign(Vec2 normalized) {
    return PixelsToDesign({normalized.x * s_.outputW, normalized.y * s_.outputH});
}

void Screen::Reset() { s_ = State{}; }

}  // namespace engine
