#pragma once
// Grabs the shown frame into a picture and stamps the game's logo on a copy, for the share and
// screenshot popups. The logo is prepared once at start: scaled to the screen's size relative to the
// UI design width and kept as a plain pixel grid, so stamping is per-pixel blending only. Callers poll
// isDone after TakeScreenshot before they use the pictures.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"

namespace game {

class CaptureScreenshot : public engine::Component, public engine::SceneSingleton<CaptureScreenshot> {
public:
    static constinit inline CaptureScreenshot*& instance = engine::SceneSingleton<CaptureScreenshot>::instance_;

    int referenceWidth = 1080;     // the canvas scaler's design width
    engine::Image iconTexture;     // the logo; replaced by its scaled copy at start
    int iconPaddingX = 30, iconPaddingY = 30;  // from the lower-left corner, design pixels; screen pixels after start
    std::vector<std::vector<engine::Color>> iconPixels;  // iconPixels[x][y], y up
    bool isDone = false;

    const engine::Image* ScreenshotWithLogoTexture() const { return withLogo_.get(); }
    const engine::Image* ScreenshotTexture() const { return raw_.get(); }
    // The stamped picture itself, shared with whoever shows or sends it (nullptr before one is made).
    std::shared_ptr<const engine::Image> SharedScreenshotWithLogo() const { return withLogo_; }

    void TakeScreenshot();
    void CreateScreenshotwithLogo();
    void ClearScreenshots();
    // A copy of src resampled to width x height (bilinear).
    static engine::Image ScaledTexture(const engine::Image& src, int width, int height);

    // The logo preparation for a screen `screenWidth` pixels wide (the start's sequence calls it).
    void PrepareLogo(int screenWidth);
    // Blends the logo grid into an opaque picture, counted from its lower-left corner.
    void StampLogo(engine::Image& image) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task PrepareLogoSequence();
    engine::Task CaptureSequence();

    engine::Coroutine capture_;
    std::shared_ptr<engine::Image> raw_;
    std::shared_ptr<engine::Image> withLogo_;
    std::shared_ptr<CaptureScreenshot*> self_ = std::make_shared<CaptureScreenshot*>(this);
};

}  // namespace game
