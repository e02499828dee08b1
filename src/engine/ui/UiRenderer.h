#pragma once
// Draws the scene's UI: every active canvas (lowest sortingOrder first) in hierarchy order, after the
// world. Hidden objects and disabled graphics are skipped; canvas groups fade, RectMask2D clips.
namespace engine {
class Scene;
class Canvas2D;
}  // namespace engine

namespace engine::ui {

class UiRenderer {
public:
    // Adds the UI pass to the scene's Renderer (nothing when the scene has none). Returns the pass id or 0.
    static int Install(Scene& scene);
    // Lays out and draws all canvases onto `canvas`, which must be in design pixels.
    static void DrawCanvases(Scene& scene, Canvas2D& canvas);
};

}  // namespace engine::ui
