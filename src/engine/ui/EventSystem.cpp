/*
 * Turns pointer events into enter, exit, down, up, click and drag calls on the UI objects of one
 * scene. In the input phase it first updates changed canvases, so that hits are tested against
 * placed rectangles, then processes the events in order and last clicks the buttons bound to keys.
 * Each pointer id has its event data and a list of hovered objects, which carry a gesture from one
 * event to the next. Destroyed objects are taken out of both.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {
EventSystem* g_current = nullptr;

// Returns a separate list, so a handler that adds or removes components does not disturb the loop
// in Execute. A null object gives an empty list, which lets callers pass a cleared press or drag
// target.
template <class T>
std::vector<T*> HandlersOn(SceneObject* object) {
    std::vector<T*> out;
    if (!object) return out;
    for (const auto& c : object->Components())
        if (T* h = c->template As<T>(); h && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}

template <class T, class Fn>
bool Execute(SceneObject* object, Fn fn) {
    auto handlers = HandlersOn<T>(object);
    for (T* h : handlers) fn(*h);
    return !handlers.empty();
}

// Finds the nearest object from `start` up with an active, enabled handler. An object whose
// handlers are all disabled is passed over in favour of its parents.
template <class T>
SceneObject* HandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        if (!HandlersOn<T>(o).empty()) return o;
    return nullptr;
}

template <class T, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* start, Fn fn) {
    SceneObject* target = HandlerObject<T>(start);
    if (target) Execute<T>(target, fn);
    return target;
}

Vec2 DesignToCanvas(Vec2 design) { return {design.x, float(Screen::DesignHeight()) - design.y}; }

bool Hits(const Graphic& g, Vec2 p) {
    return g.Enabled() && g.raycastTarget && g.Raycast(p) && CanvasGroup::BlocksRaycasts(g.Object()) &&
           RectMask2D::PassesMasks(g.Object(), p);
}

// The objects themselves count: for a parent and its child the answer is the parent. Separate
// trees give nullptr, which lets the hover walks run up to the root.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->Parent())
        for (SceneObject* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

// The newest system becomes current and remembers the one before it, for its destructor to put
// back.
EventSystem::EventSystem(Scene& scene) : scene_(scene), previous_(g_current) { g_current = this; }

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() { return g_current; }

// The first graphic of the canvas's hit order under the point is the top-most one.
Graphic* EventSystem::RaycastCanvas(Canvas& canvas, Vec2 canvasPoint) const {
    for (Graphic* g : canvas.HitOrder())
        if (g->raycastTarget && g->Object().ActiveInHierarchy() && Hits(*g, canvasPoint)) return g;
    return nullptr;
}

EventSystem::Hit EventSystem::RaycastTop(Vec2 designPoint) const {
    auto canvases = Canvas::ActiveCanvases(scene_);
    // The list runs from the lowest sortingOrder up, so it is walked backwards to let the top
    // canvas answer first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Vec2 p = (*it)->DesignToCanvas(designPoint);
        if (Graphic* g = RaycastCanvas(**it, p)) return {&g->Object(), p};
    }
    return {};
}

SceneObject* EventSystem::RaycastDesign(Vec2 designPoint) const { return RaycastTop(designPoint).object; }

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::UpdateHover(PointerEventData& data, SceneObject* over) {
    auto& hovered = hovered_[data.pointerId];
    // With no previous object, as on a first event or after it was destroyed, whatever is still
    // listed gets its exit before the new chain is entered.
    if (!over || !data.pointerEnter) {
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            Execute<IPointerExitHandler>(*it, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        hovered.clear();
        data.pointerEnter = nullptr;
        if (!over) return;
    }
    if (data.pointerEnter == over) return;
    // Only the part of the chain that differs is told. Going from B to C, both children of A,
    // exits B and enters C while A hears nothing.
    SceneObject* common = CommonRoot(data.pointerEnter, over);
    for (SceneObject* o = data.pointerEnter; o && o != common; o = o->Parent()) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase(hovered, o);
    }
    data.pointerEnter = over;
    // Collected before any handler runs, so that a handler moving objects in the hierarchy does
    // not change who is entered.
    std::vector<SceneObject*> entering;
    for (SceneObject* o = over; o && o != common; o = o->Parent()) entering.push_back(o);
    for (SceneObject* o : entering) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        hovered.push_back(o);
    }
}

void EventSystem::Press(PointerEventData& data, SceneObject* over) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // Hover comes first so that enter precedes down, also for a touch, which has no earlier move
    // to bring it.
    UpdateHover(data, over);
    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    SceneObject* click = HandlerObject<IPointerClickHandler>(over);
    // The click and drag targets are looked up separately from the down handler and may be
    // different parents, such as a button inside a draggable list.
    data.pointerPress = pressed ? pressed : click;
    data.pointerClick = click;
    data.rawPointerPress = over;
    data.pointerDrag = HandlerObject<IDragHandler>(over);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Drag(PointerEventData& data) {
    float threshold = float(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 against
    // 100 and counts as beyond. Lengths are in canvas units.
    bool beyond = (data.position - data.pressPosition).SqrLength() >= threshold * threshold;
    // Going beyond the threshold costs the click even when nothing can be dragged.
    if (beyond) data.eligibleForClick = false;
    bool moving = data.delta != Vec2{};
    if (data.pointerDrag && !data.dragging && moving && (beyond || !data.useDragThreshold)) {
        Execute<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging || !moving) return;
    // A drag taken by another object ends the press: the pressed one gets its up now and loses the
    // click. Clearing pointerPress keeps Release from sending a second up.
    if (data.pointerPress != data.pointerDrag) {
        Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, SceneObject* over, bool touch, bool cancelled) {
    Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHere = HandlerObject<IPointerClickHandler>(over);
    // Press and release must lead to the same click object, not the same graphic: pressing a
    // button's label and releasing on its icon still clicks.
    if (!cancelled && data.eligibleForClick && data.pointerClick && data.pointerClick == clickHere)
        Execute<IPointerClickHandler>(data.pointerClick, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pointerPress = data.pointerClick = data.rawPointerPress = data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
    // A lifted finger hovers over nothing, so a touch sends exits here, while a mouse stays over
    // what is under it.
    UpdateHover(data, touch || cancelled ? nullptr : over);
}

void EventSystem::Move(PointerEventData& data, SceneObject* over) { UpdateHover(data, over); }

void EventSystem::Process(const PointerEvent& event) {
    bool touch = event.id != PointerEvent::kMouseId;
    Vec2 position = DesignToCanvas(event.position);
    // Asked before operator[] below creates the entry. A new pointer gets a zero delta instead of
    // a jump from the default position.
    bool known = pointers_.count(event.id) > 0;
    PointerEventData& data = pointers_[event.id];
    data.pointerId = event.id;
    data.delta = known ? position - data.position : Vec2{};
    data.position = position;
    SceneObject* over = RaycastTop(event.position).object;
    bool pressed = data.pointerPress || data.pointerDrag || data.pointerClick || data.rawPointerPress;
    switch (event.type) {
        case PointerEvent::Type::Down:
            // A second Down without an Up first cancels the old press, so its handlers still get
            // their up and end of drag, but no click.
            if (pressed) Release(data, over, touch, true);
            Press(data, over);
            break;
        case PointerEvent::Type::Move:
            if (!touch || pressed) Move(data, over);
            if (pressed) Drag(data);
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            // The release point can lie beyond the last move, so the drag takes this last step
            // before it ends, and the distance can still cost the click.
            if (pressed) Drag(data);
            Release(data, over, touch, event.type == PointerEvent::Type::Cancel);
            break;
    }
    // A touch ends with its contact, so its state goes; the mouse entry stays for hover and for
    // the next delta.
    if (touch && event.type != PointerEvent::Type::Down && event.type != PointerEvent::Type::Move) {
        pointers_.erase(event.id);
        hovered_.erase(event.id);
    }
}

void EventSystem::CancelAll() {
    // The ids are copied because Release runs handlers, which could change the map during a loop
    // over it.
    std::vector<int> ids;
    for (const auto& [id, data] : pointers_) ids.push_back(id);
    for (int id : ids) {
        PointerEventData& data = pointers_[id];
        Release(data, nullptr, true, true);
    }
    pointers_.clear();
    hovered_.clear();
}

void EventSystem::ClickBoundButtons() { Button::PressKeyBound(); }

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    Canvas::UpdateChangedCanvases(scene_);
    for (const PointerEvent& e : Input::PointerEvents()) Process(e);
    ClickBoundButtons();
}

void EventSystem::OnObjectDestroyed(SceneObject& object) {
    for (auto& [id, data] : pointers_)
        for (SceneObject** slot : {&data.pointerEnter, &data.pointerPress, &data.rawPointerPress, &data.pointerDrag,
                                   &data.pointerClick})
            if (*slot == &object) *slot = nullptr;
    for (auto& [id, list] : hovered_) std::erase(list, &object);
}

}  // namespace engine::ui
