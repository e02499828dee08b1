/*
 * Keeps one playing entry per track, advances their clocks and poses a skeleton from them. Update
 * moves time and fires call-backs but does not touch a skeleton; Apply then writes the poses in
 * track order, so a later track overwrites what an earlier one set. Entries that are replaced or
 * cleared move to retired_ and are destroyed at the start of the next Update, which keeps them
 * valid while their own call-back is running.
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

void AnimationState::SetData(const SkeletonData* data) {
    ClearTracks();
    data_ = data;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    // An unknown name, a negative track or absent data returns before any change, so the track
    // goes on with what it was playing.
    const Animation* animation = data_ && track >= 0 ? data_->FindAnimation(name) : nullptr;
    if (!animation) {
        Log::Debug("Skeleton " + (data_ ? "\"" + data_->name + "\"" : std::string("(none)")) +
                   " has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Tracks skipped by the growth stay null, which is why the loops over tracks_ test each entry.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    if (tracks_[track]) retired_.push_back(std::move(tracks_[track]));
    tracks_[track] = std::make_unique<TrackEntry>(*animation, track, loop);
    return tracks_[track].get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[track].get() : nullptr;
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size() && tracks_[track])
        retired_.push_back(std::move(tracks_[track]));
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float dt) {
    retired_.clear();
    // The size is read again on each pass because a call-back may add tracks; one added beyond
    // this index is advanced in this same update.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (!entry) continue;
        float before = entry->trackTime;
        entry->trackTime += dt * timeScale * entry->timeScale;
        float duration = entry->GetAnimation().duration;
        int completions = 0;
        if (entry->loop) {
            if (duration > 0)
                completions = static_cast<int>(std::floor(entry->trackTime / duration)) -
                              static_cast<int>(std::floor(before / duration));
        } else if (entry->trackTime >= duration && (before < duration || (duration <= 0 && before <= 0))) {
            completions = 1;
        }
        // A call-back may set or clear this track: the entry then lives on in retired_ until next update.
        for (int c = 0; c < completions && tracks_[i].get() == entry; ++c)
            if (entry->Complete) {
                // Calls a copy, because the call-back may assign a new Complete to the entry while
                // it runs.
                auto callback = entry->Complete;
                callback(*entry);
            }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& entry : tracks_)
        if (entry) entry->GetAnimation().Apply(skeleton, entry->AnimationTime());
}

bool AnimationState::PlayedOut() const {
    for (const auto& entry : tracks_)
        if (entry && (entry->loop || entry->GetAnimation().duration <= 0 || !entry->IsComplete())) return false;
    return true;
}

void AnimationState::CurrentPoses(std::vector<TrackPose>& out) const {
    out.clear();
    for (const auto& entry : tracks_)
        if (entry) out.push_back({&entry->GetAnimation(), entry->AnimationTime()});
}

}  // namespace engine
