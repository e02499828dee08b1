#pragma once
// A sound emitter on a scene object: a clip, volume and spatial blend; plays through the scene's
// AudioSystem (nothing plays in a scene without one).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float spatialBlend = 0;  // 0: plain stereo; 1: positioned in the world
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `oneShot` over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // Plays a clip from a temporary "One shot audio" object at `position`, positioned in the world,
    // which removes itself once the clip has ended. Returns that object, or nullptr without a scene.
    static SceneObject* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* System() const;
    uint64_t voice_ = 0;
};

}  // namespace engine
