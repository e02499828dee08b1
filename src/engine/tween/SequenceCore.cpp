/*
 * Plays nested tweens and call-backs along one timeline. Building goes through Place or
 * InsertCallback, which stretch duration to cover what was added. TweenCore then calls Render for
 * each stretch of a cycle, and Rewind before a further Restart cycle. Render bends the times with
 * the sequence's ease and moves the nested tweens with their own GoTo, in order of adding when
 * going forward and in reverse when going back.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// The TweenCore default, OutQuad, would bend the whole timeline on top of the ease of each nested
// tween.
SequenceCore::SequenceCore() { ease = Ease::Linear; }

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this) return false;
    if (tween->nested || tween->startedUp || tween->killed) {
        Log::Error("Sequence: a tween can join one sequence only, before it has started");
        return false;
    }
    // TweenSystem skips and prunes nested tweens, so from here on the sequence moves this one.
    // With autoKill off, a finished tween still counts as active, since a later cycle can replay
    // it.
    tween->nested = true;
    tween->autoKill = false;
    if (tween->loops < 0) tween->loops = 1;  // an endless tween cannot sit on a finite timeline
    return true;
}

void SequenceCore::Place(float atTime, std::shared_ptr<TweenCore> tween) {
    if (!Adopt(tween)) return;
    // Appending a 1 s tween with delay 0.5 to a 2 s sequence gives start 2.5 and duration 3.5. The
    // delay moves into start because GoTo, unlike Step, ignores it.
    float start = std::max(0.0f, atTime + tween->delay);
    tween->delay = 0;
    lastInsertTime_ = start;
    duration = std::max(duration, start + tween->FullDuration());
    entries_.push_back({std::move(tween), start});
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) { Place(duration, std::move(tween)); }
void SequenceCore::Join(std::shared_ptr<TweenCore> tween) { Place(lastInsertTime_, std::move(tween)); }
void SequenceCore::Insert(float atTime, std::shared_ptr<TweenCore> tween) { Place(atTime, std::move(tween)); }

// lastInsertTime_ stays put, so a Join after an interval still starts with the last tween added.
void SequenceCore::AppendInterval(float seconds) { duration += std::max(0.0f, seconds); }

void SequenceCore::AppendCallback(std::function<void()> callback) { InsertCallback(duration, std::move(callback)); }

void SequenceCore::InsertCallback(float atTime, std::function<void()> callback) {
    Callback entry{std::max(0.0f, atTime), std::move(callback), false};
    // upper_bound lands behind entries of equal time, so call-backs set for the same moment fire
    // in the order they were added.
    auto at = std::upper_bound(callbacks_.begin(), callbacks_.end(), entry.time,
                               [](float t, const Callback& c) { return t < c.time; });
    callbacks_.insert(at, std::move(entry));
    duration = std::max(duration, atTime);
}

// The sequence's own ease bends its timeline (linear by default).
float SequenceCore::Warp(float time) const {
    if (ease == Ease::Linear || duration <= 0) return time;
    // At 1 s of 4 the ease gets 0.25; if it returned 0.1, the timeline would stand at 0.4 s.
    return EaseValue(ease, time / duration) * duration;
}

void SequenceCore::Render(float from, float to) {
    from = Warp(from);
    to = Warp(to);
    // Direction is judged after warping: an ease that overshoots and comes back plays that stretch
    // backwards.
    if (to >= from)
        RenderForward(from, to);
    else
        RenderBackward(to);
}

// Tweens are visited in the order they were added; a tween not yet reached is not touched, so it
// reads its start value only when its turn comes. Call-backs fire once per cycle, in time order,
// before the tweens that start after them.
void SequenceCore::RenderForward(float, float to) {
    // A call-back may drop the last outside reference to this sequence; this one keeps entries_
    // valid until the loop ends.
    std::shared_ptr<TweenCore> keepAlive = shared_from_this();
    for (Entry& e : entries_) {
        if (e.tween->TargetGone()) e.tween->killed = true;
        if (e.tween->killed || e.start > to) continue;
        if (!FireCallbacksUpTo(e.start)) return;
        // GoTo clamps to the nested tween's length, so a tween whose end has passed is held on its
        // end value.
        e.tween->GoTo(to - e.start);
        if (killed) return;
    }
    FireCallbacksUpTo(to);
}

bool SequenceCore::FireCallbacksUpTo(float time) {
    for (size_t i = 0; i < callbacks_.size(); ++i) {
        if (callbacks_[i].fired || callbacks_[i].time > time) continue;
        // Marked before the call, so a call-back that moves the sequence again does not fire
        // itself twice.
        callbacks_[i].fired = true;
        auto call = callbacks_[i].call;  // the call-back may add call-backs or kill the sequence
        if (call) call();
        if (killed) return false;
    }
    return true;
}

void SequenceCore::RenderBackward(float to) {
    std::shared_ptr<TweenCore> keepAlive = shared_from_this();
    // In reverse order, the tween added first writes last when several drive the same value.
    // Call-backs are not fired on the way back.
    for (auto it = entries_.rbegin(); it != entries_.rend() && !killed; ++it) {
        if (it->tween->killed || !it->tween->startedUp) continue;
        // A tween that starts after the new time goes to 0, its start value: with to 1 and start
        // 2, the -1 becomes 0.
        it->tween->GoTo(std::max(0.0f, to - it->start));
    }
}

void SequenceCore::Rewind() {
    for (auto it = entries_.rbegin(); it != entries_.rend() && !killed; ++it)
        if (!it->tween->killed && it->tween->startedUp) it->tween->GoTo(0);
    // Without this reset the call-backs would stay silent in the following cycles.
    for (Callback& c : callbacks_) c.fired = false;
}

void SequenceCore::ForgetTarget(const SceneObject* object, const Component* component) {
    TweenCore::ForgetTarget(object, component);
    // TweenSystem drops nested tweens from its own list, so news of a destroyed target reaches
    // them through here.
    for (Entry& e : entries_) e.tween->ForgetTarget(object, component);
}


}  // namespace engine
