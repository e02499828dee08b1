/*
 * Turns pointer callbacks into lines of text in a list that the test owns, so a test can compare a
 * whole sequence of events at once. The callbacks all go through one helper that appends to the
 * list, and the drag variant builds on the same helper and constructor.
 */
#pragma once
// A component that writes down every pointer event it hears, as "name:event".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

// Implements no drag interface, so an object with this component can stand for one that takes
// presses and clicks but not drags; DragRecorder adds those.
class PointerRecorder : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler,
                        public engine::ui::IPointerClickHandler {
public:
    // Keeps the address of the caller's list, which must outlive the component.
    explicit PointerRecorder(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(engine::ui::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { Note("up"); }
    void OnPointerEnter(engine::ui::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { Note("exit"); }
    void OnPointerClick(engine::ui::PointerEventData&) override { Note("click"); }

protected:
    // The object's name comes first so that several recorders can share one list and still show
    // who heard what, and in which order.
    void Note(const char* what) { log_->push_back(Object().Name() + ":" + what); }

private:
    std::vector<std::string>* log_;
};

// Also takes drags.
class DragRecorder : public PointerRecorder,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
public:
    using PointerRecorder::PointerRecorder;
    void OnBeginDrag(engine::ui::PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(engine::ui::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::ui::PointerEventData&) override { Note("end-drag"); }
};
