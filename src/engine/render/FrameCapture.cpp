/*
 * Produces pictures of a scene or of a drawing function by pointing the ordinary canvas at memory.
 * A renderer that has a target gets a capture request and answers through the callback; one
 * without is lent an offscreen target for a single frame.
 */
#include "engine/render/FrameCapture.h"

#include <algorithm>

#include "engine/render/Canvas2D.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

void FrameCapture::CaptureFrame(Renderer* renderer, std::function<void(Image)> done) {
    if (!renderer) {
        done(Image());
        return;
    }
    if (renderer->HasTarget()) {
        renderer->RequestCapture([done = std::move(done)](const Image& frame) { done(frame); });
        return;
    }
    renderer->SetTarget(std::make_unique<OffscreenTarget>(Screen::DesignWidth(), Screen::DesignHeight()));
    renderer->DrawFrame();
    renderer->Canvas().Finish();
    std::unique_ptr<RenderTarget> target = renderer->ReleaseTarget();
    // The cast holds because this target was installed a few lines up. Finish has to come before
    // the pixels are taken, or batched drawing could be missing from them.
    Image frame = static_cast<OffscreenTarget&>(*target).TakePixels();
    target.reset();
    renderer->SetTarget(nullptr);
    done(std::move(frame));
}

int FrameCapture::FrameWidth(const Renderer* renderer) {
    if (renderer && renderer->HasTarget()) return renderer->Target()->PixelWidth();
    return Screen::DesignWidth();
}

Image FrameCapture::DrawToImage(int width, int height, const std::function<void(Canvas2D&)>& draw) {
    // Sizes below 1 are raised to 1, since OffscreenTarget throws on them. The target is declared
    // before the canvas so that it outlives the backend drawing into its pixels.
    OffscreenTarget target(std::max(1, width), std::max(1, height), 1);
    Canvas2D canvas(target.CreateBackend());
    canvas.BeginFrame();
    canvas.ClearOutput(Color{0, 0, 0, 0});
    draw(canvas);
    canvas.Finish();
    return target.ReadPixels();
}

Image FrameCapture::Scaled(const Image& source, int width, int height) {
    return DrawToImage(width, height, [&](Canvas2D& canvas) {
        canvas.DrawImage(source, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    });
}

}  // namespace engine
