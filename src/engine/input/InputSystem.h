#pragma once
// Makes queued input visible at the start of each frame. Add it before the EventSystem; SdlInputSource
// is the variant that also reads the window's events.
#include "engine/core/SceneSystem.h"

namespace engine {

class InputSystem : public SceneSystem {
public:
    void OnPhase(FramePhase phase) override;

protected:
    virtual void Gather() {}
};

}  // namespace engine
