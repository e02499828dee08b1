#pragma once
// Canvas2D: the immediate-mode drawing API every engine module draws through (renderers, skeletons, UI).
//
// Units and transform
//   Every coordinate is in "drawing units" mapped to output pixels by the current transform. A pass
//   registered with Renderer::AddPass starts in design pixels (1080 x 1920 portrait, origin top-left,
//   y down; see Screen.h). World renderers start in world units of the main camera (y up). Use
//   PushTransform/PopTransform (or the TransformScope guard) to draw in a local space, and PushWorld to
//   draw world-space things from a design-pixel pass. Widths (outlines, lines) and text sizes are in
//   drawing units too, so they scale with the transform; `PixelsPerUnit()` tells how big a unit is.
//
// Shapes
//   Every shape is antialiased: offscreen frames (SoftRasterizer) compute exact pixel coverage, windows
//   (SDL renderer) get a one-pixel feathered edge. Outlines ("Stroke...") are centred on the shape's
//   edge. Circles use enough segments for their size on screen. Polygons must be star-shaped around
//   their centroid (every convex polygon and every star is); offscreen any simple polygon works.
//   Angles are degrees, counted counter-clockwise from +x in the drawing units (on a y-down design-pixel
//   canvas this looks clockwise).
//
// Text
//   Text(utf8, position, style): `style.size` is the em size in drawing units; the glyphs are rasterised
//   at the size they appear on screen and cached, so redrawing the same HUD text each frame is cheap.
//   Text always reads upright on screen; `anchor` says which point of the text block is at `position`.
//
// Images
//   DrawImage draws an engine::Image stretched over a rectangle; the uploaded copy is cached per image
//   and refreshed when the image changes.
//
// Clipping
//   PushClip(rect) limits drawing to a rectangle of the current units (axis-aligned on screen);
//   nested clips intersect.
//
// Draw order is call order. A canvas without an output (headless) accepts every call and draws nothing.
//
//   void Draw(Canvas2D& c) {                     // in a Renderer pass: design pixels
//       c.FillRoundedRect({40, 40, 300, 120}, 24, Color::FromHex("#ffd34d"));
//       c.StrokeRoundedRect({40, 40, 300, 120}, 24, 6, Color::FromHex("#3a2318"));
//       TextStyle s; s.size = 48; s.outlineWidth = 4;
//       c.Text("等级 3", {190, 100}, s);
//       c.PushWorld(*Camera::Main());           // world units from here on
//       c.FillCircle({0, 0}, 0.5f, Color::Red());
//       c.PopTransform();
//   }
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/FontStyle.h"
#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class Font;
class Image;
class RasterBackend;

class Canvas2D {
public:
    // One vertex of raw triangles, in drawing units.
    struct Vertex {
        Vec2 position;
        Color color;
    };

    // `renderer` may be nullptr (headless): the canvas then draws nothing.
    explicit Canvas2D(SDL_Renderer* renderer = nullptr);
    // Draws through the given backend (nullptr: nothing).
    explicit Canvas2D(std::unique_ptr<RasterBackend> backend);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    bool HasOutput() const { return backend_ != nullptr; }

    // --- transform ---
    const Affine2& Transform() const { return transform_; }
    // Replaces the current transform (drawing units -> output pixels).
    void SetTransform(const Affine2& toPixels);
    // Multiplies `localToCurrent` onto the current transform; PopTransform undoes it.
    void PushTransform(const Affine2& localToCurrent);
    // Switches to the world units of `camera` (whatever the current units are); PopTransform undoes it.
    void PushWorld(const Camera& camera);
    // Switches to design pixels; PopTransform undoes it.
    void PushDesignPixels();
    void PopTransform();
    // Output pixels per drawing unit (mean of both axes).
    float PixelsPerUnit() const;

    // --- shapes ---
    void FillRect(const Rect& rect, Color color);
    void StrokeRect(const Rect& rect, float width, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void StrokeRoundedRect(const Rect& rect, float radius, float width, Color color);
    // A vertical gradient from `top` (smaller y) to `bottom` (larger y).
    void FillRectGradient(const Rect& rect, Color top, Color bottom);
    // A soft shadow: the rounded rect blurred outwards by `blur` units.
    void SoftShadow(const Rect& rect, float radius, float blur, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void StrokeCircle(Vec2 center, float radius, float width, Color color);
    void FillEllipse(Vec2 center, Vec2 radii, Color color, float rotation = 0);
    void StrokeEllipse(Vec2 center, Vec2 radii, float width, Color color, float rotation = 0);
    // A ring sector between two radii; sweep 360 gives a full ring (radial fills, shock rings).
    void FillArc(Vec2 center, float innerRadius, float outerRadius, float startAngle, float sweep, Color color);
    // A radial gradient disc: `inner` at the centre to `outer` at the rim (glows, soft highlights).
    void FillRadialGradient(Vec2 center, float radius, Color inner, Color outer);
    void FillPolygon(std::span<const Vec2> points, Color color);
    void StrokePolygon(std::span<const Vec2> points, float width, Color color, bool closed = true);
    // Star with `points` tips; innerRatio = inner radius / outer radius. The first tip points along `rotation`.
    void FillStar(Vec2 center, float outerRadius, float innerRatio, int points, Color color, float rotation = 90);
    void StrokeStar(Vec2 center, float outerRadius, float innerRatio, int points, float width, Color color,
                    float rotation = 90);
    // A line with round ends.
    void Line(Vec2 from, Vec2 to, float width, Color color);
    void Polyline(std::span<const Vec2> points, float width, Color color);
    // Raw triangles (3 vertices each), not antialiased.
    void Triangles(std::span<const Vertex> vertices);

    // --- text ---
    void Text(std::string_view utf8, Vec2 position, const TextStyle& style);
    // Size of the text block in drawing units.
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) const;

    // --- images ---
    void DrawImage(const Image& image, const Rect& destination, Color tint = Color::White());

    // --- clipping ---
    void PushClip(const Rect& rect);
    void PopClip();

    // --- frame (the Renderer calls these) ---
    void BeginFrame();
    // Fills the whole output, or a rectangle of output pixels, with an opaque colour (no blending).
    void ClearOutput(Color color);
    void FillOutputRect(const Rect& pixels, Color color);
    // Sends everything batched so far to the output.
    void Flush();
    // Flushes and waits until the output holds everything drawn.
    void Finish();
    // Drops cached text and image textures not used for `frames` frames.
    void TrimCaches(int frames = 120);

    struct Stats {
        int drawCalls = 0, triangles = 0, paths = 0, textDraws = 0, textCacheMisses = 0;
    };
    const Stats& FrameStats() const { return stats_; }

private:
    class Batch;
    class TextCache;
    class ImageCache;

    void FillContour(std::vector<Vec2>& pixels, Color color, float featherPixels = -1);  // < 0: the default edge
    void StrokeContour(std::vector<Vec2>& pixels, float widthPixels, Color color, bool closed);
    void FillArcPath(Vec2 center, float innerRadius, float outerRadius, float startAngle, float sweep, int segments,
                     bool full, Color color);
    std::vector<Vec2> ToPixels(std::span<const Vec2> points) const;
    int SegmentsFor(float radiusUnits, float sweepDegrees = 360) const;
    void ApplyClip();
    void DrawTextureQuad(void* texture, Vec2 origin, Vec2 across, Vec2 down, Color tint);

    std::unique_ptr<RasterBackend> backend_;
    Affine2 transform_;
    std::vector<Affine2> transformStack_;
    std::vector<Rect> clipStack_;  // in output pixels
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<ImageCache> images_;
    Stats stats_;
    int64_t frame_ = 0;
    float feather_ = 1.0f;  // output pixels of the antialiased edge
};

}  // namespace engine
