/*
 * Turns calls on a scene object into voices of the scene's AudioSystem, remembering one voice id
 * at a time. Starting again replaces that voice, while one-shots leave it alone and can't be
 * stopped from here. Enabling may start the clip; disabling always stops the remembered voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DestroyAfterDelay.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem* AudioSource::System() const { return GetScene().GetSystem<AudioSystem>(); }

void AudioSource::Play() {
    AudioSystem* system = System();
    if (!system) return;
    if (voice_) system->Stop(voice_);
    // Becomes 0 when the clip is missing or empty, even though the earlier voice has already been
    // stopped.
    voice_ = system->Play(clip, volume, spatialBlend, Object().Position(), loop);
}

void AudioSource::Stop() {
    if (AudioSystem* system = System(); system && voice_) system->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = System();
    return system && voice_ && system->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (AudioSystem* system = System()) system->Play(oneShot, volume * volumeScale, spatialBlend, Object().Position());
}

SceneObject* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    Scene* scene = Scene::Current();
    if (!scene || !clip) return nullptr;
    SceneObject& object = scene->CreateObject("One shot audio", nullptr, false);
    object.SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.spatialBlend = 1;
    source.volume = volume;
    // The removal timer counts scaled time but sound runs in real time: a 2 s clip at scale 0.5
    // needs 1 scaled second. The floor keeps the delay above zero when time stands still.
    float scale = Time::Scale() < 0.01f ? 0.01f : Time::Scale();
    object.AddComponent<DestroyAfterDelay>(clip->Length() * scale);
    object.SetActive(true);
    source.Play();
    return &object;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
