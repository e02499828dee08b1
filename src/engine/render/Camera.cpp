/*
 * Picks the camera to draw with and converts between world units and design pixels. Cameras add
 * themselves to one shared list when constructed and leave it when destroyed, and Main searches
 * that list. The point conversions go through WorldToDesign or its inverse, while ViewRect keeps
 * its last result until an input changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
// Only counts up, so an index is not reused after its camera is gone.
int g_nextCameraIndex = 0;

}  // namespace

// The transform stamp stands in for the object's position. Comparing bits lets a NaN match itself,
// so it does not force a new rectangle on each call.
bool Camera::View::SameAs(const View& o) const {
    return stamp == o.stamp && SameBits(shake.x, o.shake.x) && SameBits(shake.y, o.shake.y) && SameBits(size, o.size) &&
           SameBits(aspect, o.aspect);
}

Camera::Camera() : creationIndex_(g_nextCameraIndex++) { Cameras().push_back(this); }

// Erasing keeps the others in creation order, which decides the first camera in Main.
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    const std::vector<Camera*>& cameras = Cameras();
    if (cameras.size() == 1) {
        // The only camera is the first active one, tagged or not.
        Camera* only = cameras.front();
        return &only->GetScene() == scene && only->IsActiveAndEnabled() ? only : nullptr;
    }
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (&c->GetScene() != scene || !c->IsActiveAndEnabled()) continue;
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::ViewCenter() const { return Object().Position().xy() + shakeOffset; }

Vec2 Camera::HalfExtents() const { return {orthographicSize * Screen::DesignAspect(), orthographicSize}; }

Rect Camera::ViewRect() const {
    const View now{Object().TransformStamp(), shakeOffset, orthographicSize, Screen::DesignAspect()};
    if (!now.SameAs(view_)) {
        view_ = now;
        viewRect_ = Rect::FromCenter(ViewCenter(), HalfExtents() * 2.0f);
    }
    return viewRect_;
}

float Camera::PixelsPerUnit() const {
    // A size of 5 on a 1920-pixel-high design gives 960 / 5 = 192. Zero, negative or NaN sizes
    // give 0.
    return orthographicSize > 0 ? Screen::DesignHeight() * 0.5f / orthographicSize : 0.0f;
}

// Applied right to left: centre to origin, scale and flip, then shift to the middle. At 192 pixels
// per unit, a point one unit above the centre lands at (540, 768).
Affine2 Camera::WorldToDesign() const {
    float ppu = PixelsPerUnit();
    Vec2 half = Screen::DesignSize() * 0.5f;
    // World y goes up, design pixels go down.
    return Affine2::Translate(half) * Affine2::Scale(Vec2{ppu, -ppu}) * Affine2::Translate(-ViewCenter());
}

// At 0 pixels per unit there is no inverse, and Inverse returns the identity.
Affine2 Camera::DesignToWorld() const { return WorldToDesign().Inverse(); }

Vec2 Camera::WorldToScreen(Vec2 world) const { return WorldToDesign().Apply(world); }

Vec2 Camera::ScreenToWorld(Vec2 designPixels) const { return DesignToWorld().Apply(designPixels); }

}  // namespace engine
