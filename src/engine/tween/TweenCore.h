#pragma once
// The shared state behind a Tween handle: timing (duration, delay, loops, ease), the play state and
// the completion call-back. Subclasses say what a point of the timeline looks like (a value, a
// shake, a sequence of other tweens). The TweenSystem advances top-level cores; sequences drive
// their nested ones.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Component;
class SceneObject;
class TweenSystem;

enum class LoopType { Restart, Yoyo };

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Settings (changed through the Tween handle).
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;  // advance with unscaled time
    bool autoKill = true;   // killed once complete
    std::function<void()> onComplete;
    // What the tween writes to; when it goes away the tween dies without touching it.
    const SceneObject* targetObject = nullptr;
    const Component* targetComponent = nullptr;

    // State.
    bool killed = false;
    bool paused = false;
    bool complete = false;
    bool nested = false;  // owned by a sequence
    bool startedUp = false;

    // One cycle times the loops; infinite for endless loops.
    float FullDuration() const;
    float Position() const { return position_; }

    // Top level: advances by dt seconds (delay first).
    void Step(float dt);
    // Moves to a point of the whole timeline, writing values and firing the call-backs passed.
    void GoTo(float position);
    void Kill(bool complete);
    // Kills this tween (and nested ones) if it writes to the object or component that is going away.
    virtual void ForgetTarget(const SceneObject* object, const Component* component);
    // A live target component that was marked destroyed also ends the tween.
    bool TargetGone() const;

protected:
    // Called once, on the first step after the delay: capture start values here.
    virtual void Startup() {}
    // Plays the cycle's own time from `from` to `to` (both 0..duration, already mirrored for yoyo).
    virtual void Render(float from, float to) = 0;
    // A new cycle of a Restart loop begins.
    virtual void Rewind() {}
    float Eased(float cycleTime) const;

private:
    int CycleOf(float position) const;
    void PlayCycles(float from, float to);
    void Finish();

    float position_ = 0;
    float delayElapsed_ = 0;
};

}  // namespace engine
