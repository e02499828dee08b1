/*
 * Scrolls content inside a viewport by dragging, and carries the motion on after release.
 * OnBeginDrag records where the pointer and content started, and OnDrag places the content from
 * those two points. OnLateUpdate measures the velocity during a drag and afterwards spends it on
 * inertia or the pull back to the edge. CalculateOffset is the edge rule they share, and
 * SetContentPosition is where the content is moved, the axis switches are applied and
 * onValueChanged is raised.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/SmoothDamp.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// With no viewport set, the object itself must have a RectTransform.
RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : *Object().GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBoundsInView() const {
    if (!content) return {};
    Rect local = content->LocalRect();
    RectTransform& view = View();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    // All four corners are converted, since content turned relative to the view can have its
    // extremes at any of them.
    for (Vec2 corner : {local.Min(), local.Max(), Vec2{local.x, local.y + local.h}, Vec2{local.x + local.w, local.y}}) {
        Vec2 p = view.CanvasToLocal(content->LocalToCanvas(corner));
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

// How far the content must move (after moving by `delta`) to cover the viewport again.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = View().LocalRect();
    Rect b = ContentBoundsInView();
    Vec2 mn = b.Min() + delta, mx = b.Max() + delta;
    // For a view of 0..100, content at 20..220 gives -20 and content at -150..50 gives 50; content
    // covering the view gives 0.
    auto axis = [](float vmin, float vmax, float cmin, float cmax) {
        if (cmax - cmin < vmax - vmin) return vmin - cmin;  // smaller than the view: keep it at the start
        if (cmin > vmin) return vmin - cmin;
        if (cmax < vmax) return vmax - cmax;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(view.x, view.x + view.w, mn.x, mx.x);
    // y points up, so the start that `axis` would keep short content at is the bottom; that case
    // is handled apart.
    if (vertical) {
        // Content shorter than the view stays at the top.
        if (mx.y - mn.y < view.h) offset.y = (view.y + view.h) - mx.y;
        else offset.y = axis(view.y, view.y + view.h, mn.y, mx.y);
    }
    return offset;
}

// Turns an overshoot into a smaller one with the same sign that approaches viewSize but does not
// reach it. In a view of 1000, pulling 100 too far shows about 52, and pulling 1000 too far about
// 355.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A switched-off axis keeps its current value, so callers may pass both. An unchanged position
// returns early and raises no event.
void ScrollRect::SetContentPosition(Vec2 position) {
    if (!content) return;
    Vec2 current = content->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    onValueChanged.Invoke(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    pointerStart_ = View().CanvasToLocal(e.pressPosition);  // the content follows the finger from the press
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 cursor = View().CanvasToLocal(e.position);
    // Worked out from the start of the drag, not added up per event, so the edge correction below
    // does not build up.
    Vec2 position = contentStart_ + (cursor - pointerStart_);
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content exactly at the edge; the elastic case then gives back a damped part of
    // the overshoot. At 100 past the edge in a view of 1000, offset is -100 and the content ends
    // about 52 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 size = View().Size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, size.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, size.y);
    }
    SetContentPosition(position);
    onDrag.Invoke(e);
}

// velocity_ is kept, as OnLateUpdate goes on from it after the release.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::OnLateUpdate() {
    if (!content) return;
    float dt = Time::RealDelta();
    // The drag velocity below is divided by dt, so it must be above zero.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = content->AnchoredPosition();
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            // Past the edge the content is eased towards it, and SmoothDamp updates the velocity
            // in place.
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                *pos[axis] = engine::SmoothDamp(*pos[axis], *pos[axis] + off[axis], *vel[axis], elasticity, dt);
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 is 135 after a second. Speeds under 1 become 0 so that
                // the motion ends.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        // Content that inertia took over the edge is put back within the same update.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vec2 now = content->AnchoredPosition();
        Vec2 fresh = (now - previous_) / dt;
        // Blends in a share of the newest speed, one sixth at 60 frames a second, so a single
        // uneven frame does not decide the throw.
        velocity_ = Vec2::Lerp(velocity_, fresh, dt * 10);
    }
    // Also recorded when not dragging, so a new drag's first measurement does not span the time
    // before it.
    previous_ = content->AnchoredPosition();
}

// Ends the drag without raising onEndDrag; later drag events are ignored until another
// OnBeginDrag.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// With a view of 0..100 and content 300 wide starting at -50, the range is 200 and the result
// 0.25. Content that fits gives 0; overshoot gives values outside 0..1.
Vec2 ScrollRect::NormalizedPosition() const {
    if (!content) return {};
    Rect view = View().LocalRect();
    Rect b = ContentBoundsInView();
    auto axis = [](float vmin, float vsize, float cmin, float csize) {
        float range = csize - vsize;
        return range <= 0 ? 0.0f : (vmin - cmin) / range;
    };
    return {axis(view.x, view.w, b.x, b.w), axis(view.y, view.h, b.y, b.h)};
}

// Solves NormalizedPosition for the content's place: in the same example 0.5 wants the start at
// -100, a move of -50. An axis whose content fits stays put, and the velocity is not cleared.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect view = View().LocalRect();
    Rect b = ContentBoundsInView();
    Vec2 position = content->AnchoredPosition();
    float rangeX = b.w - view.w, rangeY = b.h - view.h;
    if (rangeX > 0) position.x += (view.x - p.x * rangeX) - b.x;
    if (rangeY > 0) position.y += (view.y - p.y * rangeY) - b.y;
    SetContentPosition(position);
}

}  // namespace engine::ui
