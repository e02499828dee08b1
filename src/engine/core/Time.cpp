#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::s_{};

void Time::BeginFrame(float realSeconds) {
    // A long stall (debugger, window drag) must not turn into one giant simulation step.
    realSeconds = std::clamp(realSeconds, 0.0f, 0.1f);
    s_.frame += 1;
    s_.realDelta = realSeconds;
    s_.delta = realSeconds * s_.scale;
    s_.realNow += realSeconds;
    s_.now += s_.delta;
    s_.deltas[size_t(s_.frame % kDeltaHistory)] = s_.delta;
}

void Time::Reset() {
    s_ = State{};
    ++epoch_;
}

}  // namespace engine
