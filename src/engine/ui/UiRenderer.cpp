/*
 * Walks the object tree of each active canvas depth first, passing transform and opacity down as
 * arguments and keeping the clip as a stack on the Canvas2D. The pass added by Install calls
 * DrawCanvases, which brings a canvas's layout up to date before DrawTree reads its rectangles.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
Affine2 LocalTransform(const SceneObject& o) {
    Vec3 s = o.LocalScale();
    return Affine2::TRS(o.LocalPosition().xy(), o.LocalRotation(), {s.x, s.y});
}

void DrawTree(SceneObject& object, Canvas2D& canvas, const Affine2& parent, float parentAlpha) {
    if (!object.ActiveInHierarchy()) return;
    Affine2 m = parent * LocalTransform(object);
    float alpha = parentAlpha;
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>())
        if (g->Enabled()) alpha *= g->alpha;
    // Alphas multiply down the tree: groups of 0.5 and 0.5 leave 0.25. At 0.001 or below the
    // object and its whole subtree are skipped.
    if (alpha <= 0.001f) return;
    canvas.PushTransform(m);
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->Enabled()) continue;
        UiDrawContext context{canvas, alpha};
        g->Draw(context);
    }
    RectMask2D* mask = object.GetComponent<RectMask2D>();
    RectTransform* rect = object.GetComponent<RectTransform>();
    bool clip = mask && mask->Enabled() && rect;
    // Pushed while this object's transform is current, because LocalRect is in its own space. The
    // transform is popped before the children, which push full matrices.
    if (clip) canvas.PushClip(rect->LocalRect());
    canvas.PopTransform();
    for (size_t i = 0; i < object.ChildCount(); ++i) DrawTree(object.Child(i), canvas, m, alpha);
    if (clip) canvas.PopClip();
}
}  // namespace

int UiRenderer::Install(Scene& scene) {
    Renderer* renderer = scene.GetSystem<Renderer>();
    if (!renderer) return 0;
    Scene* s = &scene;
    // The pass keeps the scene's address, so the scene must outlive it.
    return renderer->AddPass(Renderer::kUiOrder, [s](Canvas2D& canvas) { DrawCanvases(*s, canvas); });
}

void UiRenderer::DrawCanvases(Scene& scene, Canvas2D& canvas) {
    for (Canvas* c : Canvas::ActiveCanvases(scene)) {
        c->UpdateLayoutIfChanged();
        // Canvas units are y up from the bottom-left; design pixels are y down from the top-left.
        Affine2 flip{1, 0, 0, -1, 0, c->Height()};
        DrawTree(c->Object(), canvas, flip, 1.0f);
    }
}

}  // namespace engine::ui
