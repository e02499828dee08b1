#pragma once
// Plays clips through SDL2_mixer. Headless (or when no device opens) it plays nothing but keeps the
// same bookkeeping: every play is recorded, and a voice counts as playing for its clip's length of
// real time, so tests can assert on what would have been heard.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AudioClip;

class AudioSystem : public SceneSystem {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1;
        float spatialBlend = 0;
        Vec3 position{};
        int64_t frame = 0;
    };

    explicit AudioSystem(bool openDevice);
    ~AudioSystem() override;

    bool HasDevice() const { return deviceOpen_; }
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Starts a voice; returns its id (0 when nothing plays: no clip, or an empty one).
    uint64_t Play(const std::shared_ptr<AudioClip>& clip, float volume, float spatialBlend, Vec3 position,
                  bool loop = false);
    void Stop(uint64_t voice);
    bool IsPlaying(uint64_t voice) const;
    size_t PlayingCount() const;

    const std::vector<PlayRecord>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

    void OnPhase(FramePhase phase) override;
    void OnAppPause(bool paused) override;

private:
    struct Voice {
        uint64_t id = 0;
        int channel = -1;
        double endsAt = 0;  // real seconds; infinite for loops
        std::shared_ptr<AudioClip> clip;
    };
    void* ChunkFor(const AudioClip& clip);
    void Reap();

    bool deviceOpen_ = false;
    bool paused_ = false;
    float masterVolume_ = 0.8f;
    uint64_t nextVoice_ = 1;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> history_;
};

}  // namespace engine
