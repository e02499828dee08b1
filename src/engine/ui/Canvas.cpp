/*
 * Fits a canvas to the screen's design area, lays out the objects under it and keeps the orders in
 * which canvases and graphics are visited. The kept lists of one canvas are gathered again when
 * LayoutChanges::ShownCount() moves, while LayoutChanges::Count() tells whether another pass is
 * needed. A pass fits the root first, then walks the layout steps. The static registry holds a
 * canvas from OnCreate to OnDestroy, and the scene-wide calls filter it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The last answer of ActiveCanvases and what it was sorted from: the scene's active canvases in
// registry order with their sorting orders.
struct ActiveList {
    const Scene* scene = nullptr;
    std::vector<std::pair<Canvas*, int>> from;
    std::vector<Canvas*> sorted;
};
}  // namespace

Canvas::Canvas() { LayoutChanges::NoteShown(); }
Canvas::~Canvas() { LayoutChanges::NoteShown(); }

Canvas& Canvas::Create(Scene& scene, std::string name, int sortingOrder) {
    // The object stays inactive until its parts and sortingOrder are in place, so that activation
    // finds the canvas complete.
    SceneObject& object = scene.CreateObject(std::move(name), nullptr, false);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<CanvasScaler>();
    object.SetActive(true);
    return canvas;
}

Vec2 Canvas::Size() const { return Screen::DesignSize(); }

float Canvas::ScaleFactor() const { return Screen::DesignScale(); }

RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rect = Object().GetComponent<RectTransform>();
    // Adds the missing rectangle, so this const call can change the object; Fitted looks it up
    // without adding.
    if (!rect) rect = &Object().AddComponent<RectTransform>();
    return *rect;
}

void Canvas::FitToScreen() {
    RectTransform& rect = GetRectTransform();
    Vec2 size = Size();
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
    if (rect.Pivot() != Vec2{0.5f, 0.5f}) rect.SetPivot({0.5f, 0.5f});
    // The pivot is the centre, so at 1080 x 1920 the root sits at (540, 960) and its bottom-left
    // corner falls on the parent's origin.
    Object().SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0});
    Object().SetLocalEulerAngles({});
    Object().SetLocalScale(1);
}

Vec2 Canvas::WorldToCanvas(Vec3 world) const {
    Vec2 local = Object().InverseTransformPoint(world).xy();
    // Local points are measured from the centre; half the size moves the origin to the
    // bottom-left. At 1080 x 1920 the centre (0, 0) becomes (540, 960).
    return local + Size() * 0.5f;
}

Vec3 Canvas::CanvasToWorld(Vec2 canvasPoint) const {
    return Object().TransformPoint(Vec3(canvasPoint - Size() * 0.5f));
}

// Every shown object, parents first: its size fitter fits, its rectangle is placed, its layout group
// places the children.
void Canvas::LayOut() {
    if (layoutOrderAt_ != LayoutChanges::ShownCount()) {
        layoutOrder_.clear();
        GatherLayoutOrder(Object(), layoutOrder_);
        layoutOrderAt_ = LayoutChanges::ShownCount();
    }
    for (const LayoutStep& step : layoutOrder_) {
        // The list is not gathered again during a pass, so an object hidden by an earlier step is
        // skipped here.
        if (!step.object->ActiveInHierarchy()) continue;
        // The fitter goes before Apply so that the rectangle is placed with its new size. The
        // group comes last, and the children it arranges are applied by their own later steps.
        if (step.fitter && step.fitter->Enabled()) step.fitter->Fit();
        if (step.rect) step.rect->Apply();
        if (step.group && step.group->Enabled()) step.group->SetLayout();
    }
}

void Canvas::GatherLayoutOrder(SceneObject& object, std::vector<LayoutStep>& out) {
    // Returning here leaves out the whole subtree. An object without layout parts gets no step,
    // but its children are still visited.
    if (!object.ActiveInHierarchy()) return;
    LayoutStep step{&object, object.GetComponent<ContentSizeFitter>(), object.GetComponent<RectTransform>(),
                    object.GetComponent<LayoutGroup>()};
    if (step.fitter || step.rect || step.group) out.push_back(step);
    for (size_t i = 0; i < object.ChildCount(); ++i) GatherLayoutOrder(object.Child(i), out);
}

void Canvas::UpdateLayout() {
    const uint64_t before = LayoutChanges::Count();
    FitToScreen();
    LayOut();
    // If Count() goes from 7 to 9 during the pass, the canvas is not settled and the next check
    // runs another; 9 to 9 settles it. laidOutAt_ is read after the pass, so that only later
    // changes make it differ.
    settled_ = LayoutChanges::Count() == before;
    laidOutAt_ = LayoutChanges::Count();
}

bool Canvas::Fitted() const {
    // Compares with the same values FitToScreen writes, so a new design size or a moved root asks
    // for a pass.
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    const Vec2 size = Size();
    return rect && rect->SizeDelta() == size && rect->Pivot() == Vec2{0.5f, 0.5f} &&
           Object().LocalPosition() == Vec3{size.x * 0.5f, size.y * 0.5f, 0} && Object().LocalEulerAngles() == Vec3{} &&
           Object().LocalScale() == Vec3{1, 1, 1};
}

bool Canvas::LayoutChanged() const {
    return !settled_ || laidOutAt_ != LayoutChanges::Count() || LayoutChanges::PartsWorking(GetScene()) || !Fitted();
}

void Canvas::UpdateLayoutIfChanged() {
    if (LayoutChanged()) UpdateLayout();
}

const std::vector<Canvas*>& Canvas::ActiveCanvases(const Scene& scene) {
    static ActiveList last;
    size_t n = 0;
    bool same = last.scene == &scene;
    for (Canvas* c : Registry()) {
        if (&c->GetScene() != &scene || !c->IsActiveAndEnabled()) continue;
        // Checks the kept answer in place, without building a list. The count runs on after a
        // mismatch, and the size test below catches canvases that went away: with A and B kept and
        // only A active, n is 1 against 2, so the list is rebuilt.
        same = same && n < last.from.size() && last.from[n] == std::pair{c, c->sortingOrder};
        ++n;
    }
    if (same && n == last.from.size()) return last.sorted;
    last.scene = &scene;
    last.from.clear();
    last.sorted.clear();
    for (Canvas* c : Registry())
        if (&c->GetScene() == &scene && c->IsActiveAndEnabled()) {
            last.from.emplace_back(c, c->sortingOrder);
            last.sorted.push_back(c);
        }
    // Equal orders keep their registry order: A, B, C with orders 1, 0, 0 become B, C, A.
    std::stable_sort(last.sorted.begin(), last.sorted.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return last.sorted;
}

Canvas* Canvas::Find(const Scene& scene, std::string_view name) {
    for (Canvas* c : Registry())
        if (&c->GetScene() == &scene && !c->IsDestroyed() && c->Object().Name() == name) return c;
    return nullptr;
}

void Canvas::ForceUpdateCanvases(const Scene& scene) {
    for (Canvas* c : ActiveCanvases(scene)) c->UpdateLayout();
}

void Canvas::UpdateChangedCanvases(const Scene& scene) {
    for (Canvas* c : ActiveCanvases(scene)) c->UpdateLayoutIfChanged();
}

const std::vector<Graphic*>& Canvas::HitOrder() {
    if (hitOrderAt_ != LayoutChanges::ShownCount()) {
        hitOrder_.clear();
        GatherHitOrder(Object(), hitOrder_);
        hitOrderAt_ = LayoutChanges::ShownCount();
    }
    return hitOrder_;
}

void Canvas::GatherHitOrder(SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) return;
    // Testing before decrementing visits 2, 1, 0 for three children and nothing for none, without
    // using a wrapped size_t. Disabled graphics are gathered too, since the hit test asks
    // Enabled() itself.
    for (size_t i = object.ChildCount(); i-- > 0;) GatherHitOrder(object.Child(i), out);
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (Graphic* g = (*it)->As<Graphic>(); g && !(*it)->IsDestroyed()) out.push_back(g);
}

void Canvas::OnCreate() {
    Registry().push_back(this);
    FitToScreen();
}

void Canvas::OnEnable() { FitToScreen(); }
// A canvas removed changes the root canvas of the rectangles under it.
void Canvas::OnDestroy() {
    LayoutChanges::NoteShown();
    std::erase(Registry(), this);
}

}  // namespace engine::ui
