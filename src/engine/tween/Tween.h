#pragma once
// A handle to a running tween (shared state: copies refer to the same tween). An empty or finished
// handle is safe to use: queries say "not active" and commands do nothing. Setters chain:
//   Tweens::LocalMove(fist, {1, 2, 0}, 0.2f).SetEase(Ease::OutCubic).OnComplete([this] { Done(); });
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Component;
class SceneObject;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Not killed and not finished.
    bool IsActive() const;
    // Active and not paused (a tween waiting for its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Stops the tween; with complete, first jumps to the end and fires OnComplete. Safe to call from
    // inside any of its own call-backs.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Replaces the completion call-back; it runs once, after the last loop (never for endless loops).
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // loops: total number of cycles, -1 for endless. Yoyo plays every second cycle backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: advance with real (unscaled) time.
    Tween& SetUpdate(bool realTime);
    Tween& SetAutoKill(bool autoKill);
    // What the tween writes to: the tween dies when that object or component is destroyed.
    Tween& SetTarget(const SceneObject& object);
    Tween& SetTarget(const Component& component);

    // One cycle in seconds, and the whole tween (infinite for endless loops).
    float Duration() const;
    float FullDuration() const;
    float Elapsed() const;

    const std::shared_ptr<TweenCore>& Core() const { return core_; }
    explicit operator bool() const { return IsActive(); }

protected:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
