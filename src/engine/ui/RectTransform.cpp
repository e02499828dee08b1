/*
 * Works out a rectangle's size and place from its anchors, pivot and size delta, and keeps the
 * object's local position in step with the anchored position. The size, anchor reference and root
 * canvas are cached under the LayoutChanges counts, so a change that forgets to move its count
 * leaves stale values in use. The setters share one order: take in any outside move, note the
 * change, store it, then Apply.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutChanges.h"

namespace engine::ui {

// Children that found no parent rectangle have worked with a parent size of zero, so they must
// measure again.
RectTransform::RectTransform() { LayoutChanges::NoteSize(); }
RectTransform::~RectTransform() { LayoutChanges::NoteSize(); }

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The outermost canvas above (a canvas is shown, hidden, added or removed, or an object moved to another
// parent, only with a ShownCount() change).
Canvas* RectTransform::RootCanvas() const {
    // The parent is compared too, which catches a direct move to another parent even before the
    // count moves.
    if (rootCanvasAt_ == LayoutChanges::ShownCount() && rootCanvasUnder_ == Object().Parent()) return rootCanvas_;
    Canvas* found = nullptr;
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    rootCanvas_ = found;
    rootCanvasAt_ = LayoutChanges::ShownCount();
    rootCanvasUnder_ = Object().Parent();
    return found;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->Size() : Vec2{};
}

Vec2 RectTransform::Size() const { return Placed().size; }

// A placement worked out at the current LayoutChanges::SizeCount() still holds: every setter of an
// anchor, pivot or size delta, and a rectangle shown, hidden, made, freed or moved to another parent,
// moves that count.
const RectTransform::Placement& RectTransform::Placed() const {
    if (placedAt_ == LayoutChanges::SizeCount() && placedUnder_ == Object().Parent()) return placement_;
    Placement placed;
    RectTransform* parent = ParentRect();
    const Vec2 p = parent ? parent->Size() : Vec2{};
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 400 *
    // 0.5 - 20 = 180.
    placed.size = {p.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, p.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    if (parent) {
        const Vec2 parentMin{-parent->pivot_.x * p.x, -parent->pivot_.y * p.y};
        const Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                     anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
        // The reference is measured from the parent's pivot, the origin of its local space. In the
        // same example, with both pivots at 0.5, it is -200 + 400 * 0.5 = 0.
        placed.anchorReference = {parentMin.x + p.x * a.x, parentMin.y + p.y * a.y};
    }
    placement_ = placed;
    placedAt_ = LayoutChanges::SizeCount();
    placedUnder_ = Object().Parent();
    return placement_;
}

// A local position other than the one Apply last wrote was set from outside and becomes the new
// anchored position: with the reference at 50, a local x of 80 gives 30. The first call takes over
// the starting position without noting a move. A parent that only changes size is no outside move,
// so the anchored position stays and the next Apply shifts the object.
void RectTransform::PullExternalMove() const {
    Vec2 local = Object().LocalPosition().xy();
    if (!synced_ || local != applied_) {
        if (synced_) LayoutChanges::Note();  // moved from outside
        anchoredPosition_ = local - AnchorReference();
        applied_ = local;
        synced_ = true;
    }
}

Vec2 RectTransform::AnchoredPosition() const {
    PullExternalMove();
    return anchoredPosition_;
}

void RectTransform::Apply() {
    PullExternalMove();
    Vec3 local = Object().LocalPosition();
    Vec2 placed = AnchorReference() + anchoredPosition_;
    if (placed != local.xy()) LayoutChanges::Note();
    Object().SetLocalPosition({placed.x, placed.y, local.z});
    // Remembered so that the next pull does not take this write for an outside move.
    applied_ = placed;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    PullExternalMove();
    if (v != anchoredPosition_) LayoutChanges::Note();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // An outside move has to be read against the old anchors; with the new ones it would give
    // another anchored position.
    PullExternalMove();
    // Nothing may read the placement between this and the stores below, or the old anchors' result
    // would be cached under the new count.
    if (min != anchorMin_ || max != anchorMax_) LayoutChanges::NoteSize();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    PullExternalMove();
    if (v != pivot_) LayoutChanges::NoteSize();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    PullExternalMove();
    if (v != sizeDelta_) LayoutChanges::NoteSize();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::Stretch() {
    PullExternalMove();
    // A size change moves the layout count as well, so a plain move is noted only when the size
    // stays.
    if (anchorMin_ != Vec2{0, 0} || anchorMax_ != Vec2{1, 1} || sizeDelta_ != Vec2{})
        LayoutChanges::NoteSize();
    else if (anchoredPosition_ != Vec2{})
        LayoutChanges::Note();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    Apply();
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 p = ParentSize();
    // Inside a parent 400 wide with anchors 0 and 1, a width of 300 becomes a size delta of -100.
    // The size still follows the parent afterwards.
    SetSizeDelta({size.x - p.x * (anchorMax_.x - anchorMin_.x), size.y - p.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    // The pivot is the local origin, so a width of 100 with pivot 0.5 runs from -50 to 50.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::LocalToCanvas(Vec2 localPoint) const {
    Canvas* canvas = RootCanvas();
    Vec3 world = Object().TransformPoint(localPoint);
    return canvas ? canvas->WorldToCanvas(world) : world.xy();
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    Canvas* canvas = RootCanvas();
    Vec3 world = canvas ? canvas->CanvasToWorld(canvasPoint) : Vec3(canvasPoint);
    return Object().InverseTransformPoint(world).xy();
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    Rect r = LocalRect();
    return {LocalToCanvas({r.x, r.y}), LocalToCanvas({r.x + r.w, r.y}), LocalToCanvas({r.x + r.w, r.y + r.h}),
            LocalToCanvas({r.x, r.y + r.h})};
}

Rect RectTransform::CanvasRect() const {
    auto c = CanvasCorners();
    Vec2 mn = c[0], mx = c[0];
    // A turned rectangle has its corners in any order, so the result is the upright box around all
    // four.
    for (Vec2 p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    // Tested in local space, so a turned rectangle is matched exactly and not by its larger
    // CanvasRect.
    return LocalRect().Contains(CanvasToLocal(canvasPoint));
}

// Shown, hidden, added or removed: its parent's layout and its own children may move.
void RectTransform::OnEnable() {
    LayoutChanges::Note();
    LayoutChanges::NoteShown();
}
void RectTransform::OnDisable() {
    LayoutChanges::Note();
    LayoutChanges::NoteShown();
}
void RectTransform::OnDestroy() {
    LayoutChanges::Note();
    LayoutChanges::NoteShown();
}

}  // namespace engine::ui
