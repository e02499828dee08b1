#pragma once
// Routes pointers to the UI (a SceneSystem working in the Input phase; add it after the input system).
// For every pointer change of the frame it hits the top-most graphic under the pointer (higher canvases
// first, then later in the hierarchy; hidden objects, disabled graphics, non-raycast targets and
// masked-out points never hit) and sends the pointer events up the hierarchy from there, to the first
// object with a component that takes them (every such component on that object hears it):
//   down / up (up goes to the object that took the down), enter / exit while the pointer moves
//   (a finger enters on touch and exits on release), click on release when the press stayed within
//   the drag threshold and was released over the same click target, and begin-drag / drag / end-drag
//   once the pointer moved the drag threshold (design pixels) from where it went down.
// Several pointers (fingers) are tracked independently. Key presses of a named action click the buttons
// bound to it.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem : public SceneSystem {
public:
    static constexpr int kDefaultDragThreshold = 10;

    explicit EventSystem(Scene& scene);
    ~EventSystem() override;
    // The event system of the current scene, or nullptr.
    static EventSystem* Current();

    int pixelDragThreshold = kDefaultDragThreshold;

    // The top-most graphic's object at a point in design pixels (Screen's, y down), or nullptr.
    SceneObject* RaycastDesign(Vec2 designPoint) const;
    // The same at a point in canvas units of the given canvas.
    Graphic* RaycastCanvas(Canvas& canvas, Vec2 canvasPoint) const;
    bool IsPointerOverUi(int pointerId) const;
    // Pointer state (nullptr when that pointer is not tracked).
    const PointerEventData* Pointer(int pointerId) const;

    // Handles one pointer change now (the Input phase does this for Input::PointerEvents()).
    void Process(const PointerEvent& event);
    // Ends every press and hover as if the pointers were lifted (no clicks).
    void CancelAll();

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(SceneObject& object) override;

private:
    struct Hit {
        SceneObject* object = nullptr;
        Vec2 canvasPoint{};
    };
    Hit RaycastTop(Vec2 designPoint) const;
    void Press(PointerEventData& data, SceneObject* over);
    void Release(PointerEventData& data, SceneObject* over, bool touch, bool cancelled);
    void Move(PointerEventData& data, SceneObject* over);
    void Drag(PointerEventData& data);
    void UpdateHover(PointerEventData& data, SceneObject* over);
    void ClickBoundButtons();

    Scene& scene_;
    EventSystem* previous_ = nullptr;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<SceneObject*>> hovered_;
};

}  // namespace engine::ui
