#pragma once
// A clickable UI control. onClick runs on a click (press and release on it without dragging) while it
// is interactable; the pointer call-backs serve button animations. With `action` set ("Attack",
// "Ultimate"), pressing that action's key clicks the button and clicking the button reports the action
// through Input::GetButtonDown. The target graphic is tinted for pressed and disabled states.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
public:
    enum class Transition { None, ColorTint };

    UiEvent<> onClick;
    UiEvent<PointerEventData&> onPointerDown, onPointerUp, onPointerEnter, onPointerExit;
    bool interactable = true;
    std::string action;
    // The button the confirm key presses when no button has the keyboard focus (see KeyNavigation).
    bool primary = false;

    Transition transition = Transition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // real seconds
    Graphic* targetGraphic = nullptr;  // nullptr: the graphic on this object

    // Enabled, active, interactable and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    // Clicks the button as a pointer would (nothing when it is not interactable).
    void Press();

    // Buttons bound to an action, enabled and active.
    static std::vector<Button*> BoundTo(std::string_view action);
    // Clicks every enabled, active button whose action's key went down this frame (in registration
    // order, each as Press does).
    static void PressKeyBound();
    // Every enabled, active button.
    static std::vector<Button*> All();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Graphic* Target() const;
    Color StateColor() const;
    void ApplyTint(bool instant);
    // CanvasGroup::Interactable of the object, from the groups above it kept between frames.
    bool GroupsInteractable() const;

    bool pointerDown_ = false;
    bool pointerInside_ = false;
    mutable std::vector<const Component*> groups_;  // every canvas group from this object up, nearest first
    mutable uint64_t groupsAt_ = 0;                 // CanvasGroup::Changes() when gathered
    mutable uint64_t groupsShownAt_ = 0;            // LayoutChanges::ShownCount() when gathered
    mutable const SceneObject* groupsUnder_ = nullptr;
};

}  // namespace engine::ui
