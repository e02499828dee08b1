/*
 * Passes queries and commands on to the shared TweenCore, testing for an empty handle each time.
 * Loops and delay are accepted only until the tween has started; the other settings can change at
 * any time.
 */
#include "engine/tween/Tween.h"

namespace engine {

// Inside OnComplete an auto-killed tween is not yet marked killed, but complete with autoKill
// already makes it inactive.
bool Tween::IsActive() const { return core_ && !core_->killed && !(core_->complete && core_->autoKill); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

void Tween::Pause() {
    if (core_) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Loops set the full length that the position is clamped to, and a sequence has sized its
    // timeline from it, so they are fixed once the tween runs.
    if (core_ && !core_->startedUp) {
        core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->startedUp) core_->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const SceneObject& object) {
    // Only the address is kept; the tween does not own the object.
    if (core_) core_->targetObject = &object;
    return *this;
}

Tween& Tween::SetTarget(const Component& component) {
    if (core_) core_->targetComponent = &component;
    return *this;
}

float Tween::Duration() const { return core_ ? core_->duration : 0; }
float Tween::FullDuration() const { return core_ ? core_->FullDuration() : 0; }
// Counts across cycles and leaves out the delay: halfway through the second 2 s cycle it gives 3.
float Tween::Elapsed() const { return core_ ? core_->Position() : 0; }

}  // namespace engine
