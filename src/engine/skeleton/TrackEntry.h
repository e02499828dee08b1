#pragma once
// One animation playing on a track of an AnimationState: its clock, loop flag and the Complete
// call-back (once at the end of a one-shot animation, at the end of every cycle of a looping one).
// The pointer handed out stays valid until the track is set or cleared and the state updated again.
#include <functional>
#include <string>

namespace engine {

class Animation;

class TrackEntry {
public:
    TrackEntry(const engine::Animation& animation, int track, bool loop)
        : loop(loop), animation_(&animation), track_(track) {}

    const engine::Animation& GetAnimation() const { return *animation_; }
    const std::string& AnimationName() const;
    int TrackIndex() const { return track_; }

    bool loop;
    float timeScale = 1;
    float trackTime = 0;  // seconds played
    std::function<void(TrackEntry&)> Complete;

    // Where the animation stands now (wrapped for loops, held at the end for one-shots).
    float AnimationTime() const;
    // A one-shot that has reached its end.
    bool IsComplete() const;

private:
    const engine::Animation* animation_;
    int track_;
};

}  // namespace engine
