#pragma once
// Screen metrics: the portrait design resolution every UI size is given in, the size of the output in
// pixels, and the letterbox that fits the design area into the output while keeping its aspect.
//
// Design pixels have their origin at the top-left corner of the design area, x to the right and y down.
// Headless runs (no window) behave as if the output were exactly the design resolution.
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultDesignWidth = 1080;
    static constexpr int kDefaultDesignHeight = 1920;

    static int DesignWidth() { return s_.designW; }
    static int DesignHeight() { return s_.designH; }
    static Vec2 DesignSize() { return {float(s_.designW), float(s_.designH)}; }
    static float DesignAspect() { return float(s_.designW) / float(s_.designH); }
    static void SetDesignSize(int width, int height);

    // Output (window back buffer or offscreen image) in pixels.
    static int Width() { return s_.outputW; }
    static int Height() { return s_.outputH; }
    // Output pixels per window point (2 on a typical high-DPI display, 1 elsewhere).
    static float PixelDensity() { return s_.density; }
    // Set by whatever presents frames (window or offscreen target).
    static void SetOutput(int pixelWidth, int pixelHeight, float pixelDensity = 1.0f);

    // Where the design area lies in the output, in output pixels.
    static Rect Viewport();
    // Output pixels per design pixel.
    static float DesignScale();
    static Affine2 DesignToPixels();
    static Vec2 PixelsToDesign(Vec2 pixels);
    // Window points (mouse events) to design pixels.
    static Vec2 WindowPointToDesign(Vec2 points);
    // Touch-finger coordinates (0..1 across the whole window) to design pixels.
    static Vec2 NormalizedToDesign(Vec2 normalized);

    // Back to the design resolution and a design-sized output (tests).
    static void Reset();

private:
    struct State {
        int designW = kDefaultDesignWidth, designH = kDefaultDesignHeight;
        int outputW = kDefaultDesignWidth, outputH = kDefaultDesignHeight;
        float density = 1.0f;
    };
    static State s_;
};

}  // namespace engine
