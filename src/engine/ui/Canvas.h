#pragma once
// The root of a UI tree. Its rectangle is the design area (Screen's design size, 1080 x 1920 by
// default); every UI object under it is laid out in canvas units: design pixels with the origin at the
// bottom-left and y up (anchored positions go up with y, as layouts expect). Canvases with a higher
// sortingOrder draw over and take input before lower ones. Hidden objects are neither drawn nor hit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectTransform;

class Canvas : public Component {
public:
    // Made or freed, even on an inactive object: the rectangles under it look for their canvas anew.
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;

    // Makes an inactive-then-activated root object with a Canvas, its rectangle and a CanvasScaler.
    static Canvas& Create(Scene& scene, std::string name = "Canvas", int sortingOrder = 0);

    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Output pixels per canvas unit.
    float ScaleFactor() const;
    RectTransform& GetRectTransform() const;

    Vec2 WorldToCanvas(Vec3 world) const;
    Vec3 CanvasToWorld(Vec2 canvasPoint) const;
    // Between canvas units (y up) and Screen's design pixels (y down).
    Vec2 DesignToCanvas(Vec2 design) const { return {design.x, Height() - design.y}; }
    Vec2 CanvasToDesign(Vec2 canvasPoint) const { return {canvasPoint.x, Height() - canvasPoint.y}; }

    // Places every rectangle and runs the layout groups and size fitters of the tree.
    void UpdateLayout();
    // The same, only when a pass could move something: a rectangle changed since the last pass (or the
    // last pass itself still moved something), a layout group or size fitter is at work, or the screen
    // or the canvas's own transform changed.
    void UpdateLayoutIfChanged();
    // Every active canvas of the scene, lowest sortingOrder first (stable in creation order). The list
    // is kept and handed out again while the same canvases are active in the same order; it is valid
    // until the next call.
    static const std::vector<Canvas*>& ActiveCanvases(const Scene& scene);
    // The canvas of the scene whose object has this name, active or not (once it has been active), or
    // nullptr. Looks through the scene's few canvases, not its whole tree.
    static Canvas* Find(const Scene& scene, std::string_view name);
    static void ForceUpdateCanvases(const Scene& scene);
    static void UpdateChangedCanvases(const Scene& scene);

    // The graphics on the canvas's shown objects, top-most first (the reverse of the drawing order: later
    // children before earlier ones, an object's children before its own graphics): the order a hit test
    // tries them in. Gathered again only after LayoutChanges::ShownCount() moved.
    const std::vector<Graphic*>& HitOrder();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // A shown object's layout parts, in the order a pass visits them (parents before children).
    struct LayoutStep {
        SceneObject* object;
        ContentSizeFitter* fitter;
        RectTransform* rect;
        LayoutGroup* group;
    };
    static void GatherHitOrder(SceneObject& object, std::vector<Graphic*>& out);
    static void GatherLayoutOrder(SceneObject& object, std::vector<LayoutStep>& out);
    void LayOut();
    void FitToScreen();
    bool Fitted() const;
    bool LayoutChanged() const;

    uint64_t laidOutAt_ = 0;  // LayoutChanges::Count() after the last pass
    bool settled_ = false;    // the last pass moved nothing
    std::vector<Graphic*> hitOrder_;
    uint64_t hitOrderAt_ = 0;  // LayoutChanges::ShownCount() when hitOrder_ was gathered
    std::vector<LayoutStep> layoutOrder_;
    uint64_t layoutOrderAt_ = 0;
};

}  // namespace engine::ui
