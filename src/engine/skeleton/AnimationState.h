#pragma once
// Plays animations of one skeleton on numbered tracks (higher tracks are applied over lower ones).
// Setting an animation replaces what the track played; clearing a track leaves the pose where it was.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Animation;
class Skeleton;
class SkeletonData;

class AnimationState {
public:
    explicit AnimationState(const SkeletonData* data = nullptr) : data_(data) {}

    float timeScale = 1;

    // Starts the named animation from its beginning; nullptr (and a debug log line) if it is unknown.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Advances every track by dt seconds (times timeScale) and fires Complete call-backs.
    void Update(float dt);
    // Poses the skeleton from every track.
    void Apply(Skeleton& skeleton) const;

    // Where every track stands now, lowest track first: enough to apply its bone keys later.
    struct TrackPose {
        const Animation* animation;
        float time;
    };
    void CurrentPoses(std::vector<TrackPose>& out) const;

    void SetData(const SkeletonData* data);
    // Every track empty or a one-shot of some length that has reached its end: further updates only
    // move its clock, and applying it gives the same pose again.
    bool PlayedOut() const;

private:
    const SkeletonData* data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;  // replaced during call-backs, freed next update
};

}  // namespace engine
