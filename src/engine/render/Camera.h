#pragma once
// The orthographic 2D camera. It looks down at its object's world position (plus the shake offset) and
// shows `orthographicSize` world units above and below the centre; the width follows the design aspect
// (1080 x 1920, portrait). Screen coordinates are design pixels: origin top-left, y down (Screen.h).
// Everything here is plain maths on transforms and works headless.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;                   // world units from the centre to the top edge
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // clears the design area before the world is drawn
    Vec2 shakeOffset{};                           // added to the position (written by camera shakes)

    // The first active, enabled camera of the current scene tagged "MainCamera", else the first active,
    // enabled camera; nullptr when there is none.
    static Camera* Main();

    // World point at the centre of the view (object position + shake offset).
    Vec2 ViewCenter() const;
    // Half the view's width and height in world units.
    Vec2 HalfExtents() const;
    // The world rectangle the camera shows.
    Rect ViewRect() const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 designPixels) const;
    // World units -> design pixels and back.
    Affine2 WorldToDesign() const;
    Affine2 DesignToWorld() const;
    // Design pixels per world unit.
    float PixelsPerUnit() const;

    int CreationIndex() const { return creationIndex_; }

private:
    // What the view rectangle was worked out from: it is worked out again only when one of these changes.
    struct View {
        uint64_t stamp = ~uint64_t{0};
        Vec2 shake;
        float size = 0, aspect = 0;
        bool SameAs(const View& other) const;  // bit for bit
    };

    int creationIndex_;
    mutable View view_;
    mutable Rect viewRect_{};
};

}  // namespace engine
