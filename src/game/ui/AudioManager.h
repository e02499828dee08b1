#pragma once
// Plays the game's few sound effects by name. A plain object (not a scene component): a lazily made
// singleton that reads the clip list "audiolist" once (lines of "name,clip path") and plays a clip as a
// short-lived one-shot object.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneSingleton.h"

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

namespace game {

class AudioManager : public engine::SceneSingleton<AudioManager> {
public:
    static constexpr const char* kClipListResource = "audiolist";

    static constinit inline AudioManager*& instance = engine::SceneSingleton<AudioManager>::instance_;
    static AudioManager* GetInstance();

    AudioManager() = default;
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClipDict;

    // Becomes the instance (the caller keeps this object alive) and loads the clips.
    void Init();
    void LoadAudioClip();
    void Play(const std::string& name);
    void Play(const std::string& name, engine::Vec3 position);
    // A "One shot audio" object at `position` playing `clip` in plain stereo, removed when it ends.
    engine::SceneObject* PlayClipAtPoint(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec3 position,
                                         float volume);

private:
    static std::unique_ptr<AudioManager> owned_;
};

}  // namespace game
