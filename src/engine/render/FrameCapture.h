#pragma once
// Frame capture and offscreen drawing. CaptureFrame hands over the frame of the current scene as it is
// shown: with an output, the frame drawn in this frame's Render phase (read back before presenting);
// headless, the scene drawn once into an offscreen frame of the design size, at once. DrawToImage draws
// anything into a picture of a given size, and Scaled resamples a picture (bilinear) the same way.
// A headless capture hands over the offscreen frame's own pixels: one frame-sized buffer, not two.
#include <functional>

#include "engine/image/Image.h"

namespace engine {

class Canvas2D;
class Renderer;

class FrameCapture {
public:
    // `done` receives the frame; an empty image when there is no renderer at all.
    static void CaptureFrame(Renderer* renderer, std::function<void(Image)> done);
    // The pixel width of what CaptureFrame delivers (the output's, else the design width).
    static int FrameWidth(const Renderer* renderer);
    // Draws in output pixels of a width x height picture cleared to transparent black.
    static Image DrawToImage(int width, int height, const std::function<void(Canvas2D&)>& draw);
    static Image Scaled(const Image& source, int width, int height);
};

}  // namespace engine
