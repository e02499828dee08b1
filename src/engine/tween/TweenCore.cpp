/*
 * Turns passing time into Render calls. Step uses up the delay and hands a new position to GoTo,
 * which sequences and Kill also call directly. GoTo clamps it, runs Startup the first time, lets
 * PlayCycles split the move at cycle borders, and then either finishes or clears complete.
 * Call-backs may kill the tween on the way, so killed is tested again after calls that can run
 * them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"

namespace engine {

float TweenCore::FullDuration() const {
    // A tween without length is finite even with endless loops, so it completes on its first move.
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(loops, 1));
}

float TweenCore::Eased(float cycleTime) const {
    return duration > 0 ? EaseValue(ease, cycleTime / duration) : 1.0f;
}

bool TweenCore::TargetGone() const { return targetComponent && targetComponent->IsDestroyed(); }

void TweenCore::Step(float dt) {
    if (killed || paused || complete) return;
    if (delayElapsed_ < delay) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay) return;
        // The time left over goes into the tween: delay 0.5 with 0.4 elapsed and dt 0.3 leaves 0.2
        // to play.
        dt = delayElapsed_ - delay;
    }
    // Endless loops keep their position small (an even number of cycles keeps the yoyo phase).
    if (loops < 0 && duration > 0 && position_ >= 2 * duration)
        position_ = std::fmod(position_, 2 * duration);
    GoTo(position_ + std::max(dt, 0.0f));
    // Only Step kills on completion; a nested tween, moved by GoTo, survives to be replayed.
    if (complete && autoKill) killed = true;
}

int TweenCore::CycleOf(float position) const {
    if (duration <= 0) return 0;
    int cycle = static_cast<int>(std::floor(position / duration));
    // With 3 loops of 2 s, position 6 would fall in cycle 3; the limit keeps it in cycle 2, at its
    // end.
    if (loops > 0) cycle = std::min(cycle, std::max(loops, 1) - 1);
    return std::max(cycle, 0);
}

void TweenCore::GoTo(float target) {
    if (killed) return;
    // Call-backs may release the last handle. shared_from_this requires the core to be held by a
    // shared_ptr.
    std::shared_ptr<TweenCore> keepAlive = shared_from_this();
    float full = FullDuration();
    target = std::clamp(target, 0.0f, full);
    float from = position_;
    // Stored before anything is rendered, so call-backs see the new position.
    position_ = target;
    if (!startedUp) {
        startedUp = true;
        Startup();
        if (killed) return;
    }
    if (duration <= 0) {
        Render(0, 0);
    } else {
        PlayCycles(from, target);
    }
    if (killed) return;
    // Reads position_ again, not target, since a call-back may have moved the tween meanwhile.
    if (position_ >= full) {
        Finish();
    } else {
        complete = false;
    }
}

void TweenCore::PlayCycles(float from, float to) {
    auto mirrored = [this](int cycle, float t) {
        return loopType == LoopType::Yoyo && cycle % 2 == 1 ? duration - t : t;
    };
    int first = CycleOf(from), last = CycleOf(to);
    if (to >= from) {
        // From 1.5 to 4.5 with 2 s cycles, this renders 1.5 to 2, then 0 to 2, then 0 to 0.5, so a
        // long frame skips no part.
        for (int c = first; c <= last && !killed; ++c) {
            float a = c == first ? from - static_cast<float>(c) * duration : 0.0f;
            float b = c == last ? to - static_cast<float>(c) * duration : duration;
            if (c != first && loopType == LoopType::Restart) Rewind();
            if (killed) return;
            Render(mirrored(c, a), mirrored(c, b));
        }
    } else {
        for (int c = first; c >= last && !killed; --c) {
            float a = c == first ? from - static_cast<float>(c) * duration : duration;
            float b = c == last ? to - static_cast<float>(c) * duration : 0.0f;
            Render(mirrored(c, a), mirrored(c, b));
        }
    }
}

void TweenCore::Finish() {
    // Staying at the end does not fire the call-back again; GoTo clears complete once the tween is
    // moved back.
    if (complete) return;
    complete = true;
    if (onComplete) {
        auto callback = onComplete;  // the call-back may replace or kill this tween
        callback();
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    // Endless tweens have no end to jump to and are killed where they stand.
    if (completeFirst && !complete && std::isfinite(FullDuration())) {
        paused = false;
        GoTo(FullDuration());
    }
    killed = true;
}

void TweenCore::ForgetTarget(const SceneObject* object, const Component* component) {
    bool hit = (object && targetObject == object) || (component && targetComponent == component);
    if (!hit) return;
    killed = true;
    targetObject = nullptr;
    targetComponent = nullptr;
}

}  // namespace engine
