#pragma once
// Base of everything drawn in the world (sprites, text meshes, particles, skeletons, custom drawing).
// The Renderer draws every active, enabled renderer with `visible` set, sorted by `sortingOrder` and then
// by creation. Subclasses say where they are (LocalBounds) and how they look (Draw, in the object's
// local units: the canvas already carries the object's world transform).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas2D;
class Camera;
class Scene;

class Renderer2D : public Component {
public:
    Renderer2D();
    ~Renderer2D() override;

    Color color = Color::White();
    int sortingOrder = 0;
    bool visible = true;  // false: kept and updated, never drawn

    // Unity-style names for the same fields.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    // True when it would be drawn (active, enabled, `visible`) and its world bounds meet the main
    // camera's view. False when the scene has no camera. Works headless.
    bool IsVisible() const;
    // Same test against a given camera.
    bool IsVisibleTo(const Camera& camera) const;

    // Bounds in the object's local units (before its transform).
    virtual Rect LocalBounds() const = 0;
    // Axis-aligned bounds of the transformed local bounds, in world units.
    Rect WorldBounds() const;
    // Whether WorldBounds() meets a world rectangle (touching counts): always the same answer. Far from
    // the rectangle a square around the object's world origin that surely holds the bounds says no
    // without the transform; renderers whose bounds take work answer yes early where they can.
    virtual bool BoundsOverlap(const Rect& worldArea) const;
    // Draws in local units; the canvas transform maps them to the screen.
    virtual void Draw(Canvas2D& canvas) = 0;

    // The object's local -> world transform in the plane (position, z rotation, lossy scale, parents).
    Affine2 LocalToWorld() const;

    uint64_t CreationIndex() const { return creationIndex_; }
    // Every renderer of a scene that the Renderer would draw, in drawing order.
    static std::vector<Renderer2D*> DrawList(const Scene& scene);
    // Every renderer alive (any scene, any state), in no particular order.
    static const std::vector<Renderer2D*>& All();

protected:
    // Axis-aligned bounds of a local rectangle under a local -> world transform.
    static Rect TransformedBounds(const Rect& local, const Affine2& localToWorld);
    // Bounds on how much the local -> world transform stretches any direction (the product of the
    // smaller and of the larger axis scale over the object and its parents).
    struct Stretch {
        float least, most;
    };
    Stretch WorldStretch() const;

private:
    uint64_t creationIndex_;
    size_t registryIndex_;  // place in All()
};

}  // namespace engine
