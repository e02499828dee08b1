/*
 * Maps the seconds played to a position within the animation, and treats a looping entry as never
 * complete.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Animation.h"

namespace engine {

const std::string& TrackEntry::AnimationName() const { return animation_->name; }

float TrackEntry::AnimationTime() const {
    float d = animation_->duration;
    // A zero duration would make fmod return NaN.
    if (d <= 0) return 0;
    return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

bool TrackEntry::IsComplete() const { return !loop && trackTime >= animation_->duration; }

}  // namespace engine
