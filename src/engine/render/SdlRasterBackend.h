/*
 * Adapts the RasterBackend interface to one SDL renderer given at construction, turning Texture
 * handles into SDL textures and back.
 */
#pragma once
// Canvas2D's backend on an SDL renderer: SDL_RenderGeometry and SDL textures.
#include "engine/render/RasterBackend.h"

namespace engine {

class SdlRasterBackend : public RasterBackend {
public:
    explicit SdlRasterBackend(SDL_Renderer* renderer);

    Texture CreateTexture(int width, int height, const uint8_t* rgba, int pitch) override;
    void UpdateTexture(Texture texture, const uint8_t* rgba, int pitch) override;
    void DestroyTexture(Texture texture) override;
    void DrawTriangles(Texture texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const ClipRect* clip) override;
    void Clear(Color color) override;
    void FillOpaqueRect(int x, int y, int w, int h, Color color) override;
    // Answers from the renderer's name, looked up once in the constructor.
    bool CoarseVertices() const override { return software_; }

private:
    // Borrowed: the class declares no destructor that would free it, so it must outlive this
    // object.
    SDL_Renderer* renderer_;
    bool software_ = false;
};

}  // namespace engine
