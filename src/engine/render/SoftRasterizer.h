#pragma once
// Canvas2D's backend for offscreen frames: the engine's own rasteriser over a straight-alpha RGBA pixel
// buffer (not owned). Filled paths get exact area-coverage antialiasing (nonzero winding); triangles
// (textured or with per-vertex colours) are scan-converted with the top-left rule, so shared edges are
// covered once. Drawing is recorded and carried out by Finish(), split into horizontal bands that run
// on a few threads; every pixel comes out the same however the frame is split.
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/RasterBackend.h"

namespace engine {

class SoftRasterizer : public RasterBackend {
public:
    // threads 0: pick by frame size and machine.
    SoftRasterizer(uint8_t* pixels, int width, int height, int pitch, int threads = 0);
    ~SoftRasterizer() override;

    Texture CreateTexture(int width, int height, const uint8_t* rgba, int pitch) override;
    void UpdateTexture(Texture texture, const uint8_t* rgba, int pitch) override;
    void DestroyTexture(Texture texture) override;
    void DrawTriangles(Texture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const ClipRect* clip) override;
    void Clear(Color color) override;
    void FillOpaqueRect(int x, int y, int w, int h, Color color) override;
    bool FillPath(std::span<const std::vector<Vec2>> contours, Color color) override;
    bool SupportsPaths() const override { return true; }
    bool FillRadialGradient(Vec2 center, float a, float b, float c, float d, Color inner, Color outer) override;
    void Finish() override;

    struct SoftTexture {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::vector<std::pair<int, int>> visible;  // per row: first and one past the last texel with alpha
        void FindVisible();
    };
    struct PathEdge {
        float x0, y0, x1, y1;  // y0 < y1
        float dir;             // +1 going down the screen, -1 going up
        float dxdy;
    };
    struct Command {
        enum class Kind { Triangles, Path, Rect, Radial } kind;
        ClipRect clip;
        const SoftTexture* texture = nullptr;
        size_t first = 0, count = 0;  // indices (Triangles) or contours (Path)
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint8_t rgba[4] = {0, 0, 0, 0};
        uint8_t outer[4] = {0, 0, 0, 0};  // Radial: rim colour
        float radial[7] = {};             // Radial: centre x, y; inverse linear part; rim width in units
    };
    class Band;

private:
    class Pool;

    uint8_t* pixels_;
    int width_, height_, pitch_;
    ClipRect clip_;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> points_;                       // path points, contour after contour
    std::vector<std::pair<size_t, size_t>> contours_;  // (first point, point count)
    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<size_t> order_;  // the order bands are handed to the threads
    std::unique_ptr<Pool> pool_;
};

}  // namespace engine
