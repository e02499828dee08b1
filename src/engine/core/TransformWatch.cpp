/*
 * Watching is kept as an entry in watched_ plus a count, an index and a flag stored in the object
 * itself. Report queues an object in moved_, TakeMoved hands that batch out and clears the flags,
 * and Forget removes an object from watched_ and moved_.
 */
#include "engine/core/TransformWatch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

TransformWatch::~TransformWatch() {
    while (!watched_.empty()) {
        SceneObject& o = *watched_.back();
        // Dropping the count to 1 makes this single Unwatch the final one; with a count of 3 the
        // object would stay and the loop would not advance.
        o.watchRefs_ = 1;
        Unwatch(o);
    }
}

void TransformWatch::Watch(SceneObject& object) {
    if (object.watch_ && object.watch_ != this) return;
    if (object.watchRefs_++ > 0) return;
    object.watch_ = this;
    object.watchIndex_ = static_cast<uint32_t>(watched_.size());
    watched_.push_back(&object);
    object.CountWatched(1);
}

void TransformWatch::Unwatch(SceneObject& object) {
    if (object.watch_ != this || object.watchRefs_ == 0 || --object.watchRefs_ > 0) return;
    // 0u - 1u wraps to the unsigned form of minus one, undoing the CountWatched(1) in Watch.
    object.CountWatched(0u - 1u);
    Forget(object);
}

bool TransformWatch::Watches(const SceneObject& object) const { return object.watch_ == this && object.watchRefs_ > 0; }

const std::vector<SceneObject*>& TransformWatch::TakeMoved() {
    // The result stays valid only until the next call, which reuses this buffer.
    taken_.swap(moved_);
    moved_.clear();
    for (SceneObject* o : taken_) o->watchReported_ = false;
    return taken_;
}

void TransformWatch::Report(SceneObject& object) {
    if (object.watchReported_) return;
    object.watchReported_ = true;
    moved_.push_back(&object);
}

void TransformWatch::Forget(SceneObject& object) {
    if (object.watchReported_) {
        moved_.erase(std::find(moved_.begin(), moved_.end(), &object));
        object.watchReported_ = false;
    }
    // The last entry fills the gap, so removal needs no search, but its stored index must follow
    // it.
    SceneObject* last = watched_.back();
    watched_[object.watchIndex_] = last;
    last->watchIndex_ = object.watchIndex_;
    watched_.pop_back();
    object.watch_ = nullptr;
    object.watchRefs_ = 0;
}

}  // namespace engine
