/*
 * Prepares the logo shortly after creation, grabs the rendered frame on request and blends the
 * logo into it. TakeScreenshot clears isDone and restarts the capture; the frame arrives later in
 * a callback that fills raw_ and sets isDone again. CreateScreenshotwithLogo then turns raw_ into
 * the stamped picture, so it belongs after isDone has become true.
 */
#include "game/social/CaptureScreenshot.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Renderer.h"
#include "platform/Platform.h"

namespace game {
namespace {

// Byte 3 of each four is alpha. Stamping looks at the logo's alpha alone and writes 1, so the shot
// has to be opaque first.
void MakeOpaque(engine::Image& image) {
    auto& pixels = image.MutablePixels();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

engine::Renderer* SceneRenderer(engine::Scene& scene) { return scene.GetSystem<engine::Renderer>(); }

}  // namespace

void CaptureScreenshot::OnCreate() {
    if (!Claim(this, true)) return;
    StartCoroutine(PrepareLogoSequence());
}

void CaptureScreenshot::OnDestroy() {
    Release(this);
}

engine::Task CaptureScreenshot::PrepareLogoSequence() {
    co_await engine::WaitSeconds{0.1f};
    PrepareLogo(engine::FrameCapture::FrameWidth(SceneRenderer(GetScene())));
}

void CaptureScreenshot::PrepareLogo(int screenWidth) {
    // On a screen 540 pixels wide the scale is 540 / 1080 = 0.5: padding 30 becomes 15 and a 260
    // pixel logo 130. The results overwrite the inputs, so a second call would scale them again.
    const float scale = static_cast<float>(screenWidth) / static_cast<float>(referenceWidth);
    iconPaddingX = static_cast<int>(scale * static_cast<float>(iconPaddingX));
    iconPaddingY = static_cast<int>(scale * static_cast<float>(iconPaddingY));
    const int w = static_cast<int>(static_cast<float>(iconTexture.Width()) * scale);
    const int h = static_cast<int>(static_cast<float>(iconTexture.Height()) * scale);
    iconTexture = w > 0 && h > 0 ? ScaledTexture(iconTexture, w, h) : engine::Image();
    iconPixels.assign(static_cast<size_t>(iconTexture.Width()),
                      std::vector<engine::Color>(static_cast<size_t>(iconTexture.Height())));
    // Image rows run downwards while the grid counts y from the bottom, hence the flip.
    for (int y = 0; y < iconTexture.Height(); ++y)
        for (int x = 0; x < iconTexture.Width(); ++x)
            iconPixels[x][y] = iconTexture.At(x, iconTexture.Height() - 1 - y).ToColor();
    isDone = true;
}

engine::Image CaptureScreenshot::ScaledTexture(const engine::Image& src, int width, int height) {
    return engine::FrameCapture::Scaled(src, width, height);
}

void CaptureScreenshot::TakeScreenshot() {
    isDone = false;
    raw_.reset();
    RestartCoroutine(capture_, CaptureSequence());
}

engine::Task CaptureScreenshot::CaptureSequence() {
    co_await engine::WaitEndOfFrame{};
    // The callback may run after this component is gone; self_ has then expired and the object is
    // not touched. The native views are shown again before that check, so they return either way.
    std::weak_ptr<CaptureScreenshot*> alive = self_;
    platform::Platform::HideNativeViews(true);
    engine::FrameCapture::CaptureFrame(SceneRenderer(GetScene()), [alive](engine::Image frame) {
        platform::Platform::HideNativeViews(false);
        if (alive.expired()) return;
        CaptureScreenshot& self = **alive.lock();
        if (!frame.Empty()) {
            MakeOpaque(frame);
            self.raw_ = std::make_shared<engine::Image>(std::move(frame));
        }
        // Set for an empty frame too, so that pollers stop waiting; raw_ is then still null.
        self.isDone = true;
    });
}

void CaptureScreenshot::CreateScreenshotwithLogo() {
    withLogo_.reset();
    if (!raw_) return;
    // Moved, not copied: ScreenshotTexture gives null from here on, and another stamp needs a new
    // capture.
    withLogo_ = std::move(raw_);
    StampLogo(*withLogo_);
}

void CaptureScreenshot::StampLogo(engine::Image& image) const {
    for (size_t x = 0; x < iconPixels.size(); ++x)
        for (size_t y = 0; y < iconPixels[x].size(); ++y) {
            // Logo pixels that fall outside the screenshot are left out.
            const int px = iconPaddingX + static_cast<int>(x);
            // With height 1920, padding 30 and y 0 the row is 1920 - 1 - 30 = 1889, counted from
            // the top.
            const int py = image.Height() - 1 - (iconPaddingY + static_cast<int>(y));
            if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height()) continue;
            const engine::Color logo = iconPixels[x][y];
            const engine::Color shot = image.At(px, py).ToColor();
            const float a = logo.a;
            image.Set(px, py, engine::Rgba8::FromColor({shot.r + (logo.r - shot.r) * a, shot.g + (logo.g - shot.g) * a,
                                                        shot.b + (logo.b - shot.b) * a, 1}));
        }
}

void CaptureScreenshot::ClearScreenshots() {
    raw_.reset();
    withLogo_.reset();
}

}  // namespace game
