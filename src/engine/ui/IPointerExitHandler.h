#pragma once
// Implemented by a component that wants to hear that a pointer left it (or a finger lifted).
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
