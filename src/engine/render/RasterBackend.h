#pragma once
// What Canvas2D draws with: triangles (optionally textured) in output pixels, textures of straight-alpha
// RGBA pixels, clipping, clears and opaque rectangles. SdlRasterBackend sends them to an SDL renderer
// (windows); SoftRasterizer fills a pixel buffer itself (offscreen frames).
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RasterBackend {
public:
    using Texture = void*;
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    virtual ~RasterBackend() = default;
    // Pixels are straight-alpha RGBA, 4 bytes each, `pitch` bytes per row. nullptr on failure.
    virtual Texture CreateTexture(int width, int height, const uint8_t* rgba, int pitch) = 0;
    virtual void UpdateTexture(Texture texture, const uint8_t* rgba, int pitch) = 0;
    virtual void DestroyTexture(Texture texture) = 0;
    // Indexed triangles in output pixels, blended over what is there; colours modulate the texture.
    virtual void DrawTriangles(Texture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // nullptr: no clipping.
    virtual void SetClip(const ClipRect* clip) = 0;
    virtual void Clear(Color color) = 0;
    // An opaque rectangle, not blended.
    virtual void FillOpaqueRect(int x, int y, int w, int h, Color color) = 0;
    // Fills closed contours (output pixels, nonzero winding) with exact-coverage antialiasing. False when
    // the backend cannot, and the caller tessellates instead.
    virtual bool FillPath(std::span<const std::vector<Vec2>> /*contours*/, Color /*color*/) { return false; }
    virtual bool SupportsPaths() const { return false; }
    // A disc mapped to the output by an affine transform (centre and the linear part: a unit vector
    // (x, y) lands at centre + (a*x + c*y, b*x + d*y)), coloured from `inner` at the centre to `outer`
    // at the rim. False when the backend cannot, and the caller tessellates instead.
    virtual bool FillRadialGradient(Vec2 /*center*/, float /*a*/, float /*b*/, float /*c*/, float /*d*/,
                                    Color /*inner*/, Color /*outer*/) {
        return false;
    }
    // Completes everything drawn so far (backends that defer their work).
    virtual void Finish() {}
    // True when vertices land on half-pixel steps or coarser (wider antialiasing edges look better).
    virtual bool CoarseVertices() const { return false; }
};

}  // namespace engine
