#pragma once
// The scene's renderer (a SceneSystem: scene.AddSystem<Renderer>(scene)). In the Render phase of every
// frame it clears the output (letterbox bars, then the main camera's background over the design area),
// draws the passes in order, each clipped to the design area, and presents. Without a target (headless) it draws nothing; every component
// still keeps its state.
//
// Passes: the world is the pass of order kWorldOrder (0): every visible Renderer2D of the scene seen by
// the main camera, sorted by sortingOrder, then creation. Other modules add passes with AddPass; lower
// orders are drawn first (negative: under the world, e.g. backgrounds; kUiOrder and up: the UI).
// Passes of equal order run in the order they were added. A pass starts in design pixels (Canvas2D.h).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/image/Image.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Scene;

class Renderer : public SceneSystem {
public:
    static constexpr int kWorldOrder = 0;
    static constexpr int kUiOrder = 100;

    explicit Renderer(Scene& scene);
    ~Renderer() override;

    // The renderer of the current scene, or nullptr.
    static Renderer* Current();

    void SetTarget(std::unique_ptr<RenderTarget> target);
    RenderTarget* Target() const { return target_.get(); }
    bool HasTarget() const { return target_ != nullptr; }
    // Detaches and returns the target (e.g. to keep a window while changing scenes).
    std::unique_ptr<RenderTarget> ReleaseTarget();

    using PassId = int;
    PassId AddPass(int order, std::function<void(Canvas2D&)> draw);
    void RemovePass(PassId id);

    // Draws the current state of the scene into the target without presenting (no-op headless).
    void DrawFrame();
    void Present();
    // Calls `done` with the frame drawn in this frame's Render phase, read back before it is presented.
    void RequestCapture(std::function<void(const Image&)> done);
    // The pixels of the frame last drawn (empty headless). Call before Present for windows.
    Image ReadFrame() const;

    Color letterboxColor{0.05f, 0.05f, 0.08f, 1};
    Canvas2D& Canvas() { return *canvas_; }
    // Renderers drawn in the last frame.
    int LastDrawnCount() const { return lastDrawn_; }

    void OnPhase(FramePhase phase) override;

private:
    struct Pass {
        PassId id;
        int order;
        std::function<void(Canvas2D&)> draw;
    };
    void DrawWorld(Canvas2D& canvas);
    void SortPasses();

    Scene& scene_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Canvas2D> canvas_;
    std::vector<Pass> passes_;
    std::vector<std::function<void(const Image&)>> captures_;
    PassId nextId_ = 1;
    int lastDrawn_ = 0;
};

}  // namespace engine
