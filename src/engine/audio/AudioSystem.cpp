/*
 * Keeps a list of voices, each with an id, a mixer channel and a real-time end, beside a history
 * of plays. Play adds a voice, Stop removes it early, and Reap drops those whose end has passed,
 * on the Tweens phase and before each new play. Whether a voice is playing is judged from its end
 * time, not from the mixer, so the answers are the same without a device.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <limits>

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr int kChannels = 24;
// Adding 0.5 rounds to the nearest mixer step: 0.8 × 128 + 0.5 = 102.9, which gives 102.
int ToMixVolume(float v) { return std::clamp(int(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }
}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
    if (!openDevice) return;
    AlsaMessages::RouteToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device: the game plays without sound (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device: the game plays without sound (") + Mix_GetError() + ")");
        // Balances the successful init above, since the destructor does nothing while deviceOpen_
        // is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Log::Debug(std::string("audio: playing through ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    Mix_AllocateChannels(kChannels);
    deviceOpen_ = true;
}

AudioSystem::~AudioSystem() {
    if (!deviceOpen_) return;
    Mix_HaltChannel(-1);
    for (auto& v : voices_)
        if (v.clip) v.clip->SetDeviceData(nullptr);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::SetMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void* AudioSystem::ChunkFor(const AudioClip& clip) {
    // A clip is encoded and loaded once; later plays share the chunk kept on it.
    if (clip.DeviceData()) return clip.DeviceData().get();
    std::vector<uint8_t> wav = clip.EncodeWav();
    // The final 1 makes the mixer close the stream. The encoded bytes need to last only for this
    // call, as the chunk holds its own samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::Error("audio: cannot prepare " + clip.Name() + ": " + Mix_GetError());
        return nullptr;
    }
    clip.SetDeviceData(std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
    return chunk;
}

uint64_t AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, float volume, float spatialBlend, Vec3 position,
                           bool loop) {
    if (!clip || clip->Frames() == 0) return 0;
    Reap();
    history_.push_back({clip->Name(), volume, spatialBlend, position, Time::Frame()});
    // Ids count up and are not reused, so an id kept after its voice ended can't match a newer
    // one. The voice shares ownership of the clip, which keeps the samples alive while they sound.
    Voice voice{nextVoice_++, -1, 0, clip};
    voice.endsAt = loop ? std::numeric_limits<double>::infinity() : Time::RealNow() + clip->Length();
    if (deviceOpen_) {
        if (auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(*clip))) {
            // Takes a free channel, or gives -1 when all 24 are busy; the voice is still listed
            // and timed, just silent.
            voice.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            // Set on every play because a channel keeps the volume of its previous sound.
            if (voice.channel >= 0) Mix_Volume(voice.channel, ToMixVolume(std::clamp(volume, 0.0f, 1.0f) * masterVolume_));
        }
    }
    voices_.push_back(voice);
    return voice.id;
}

void AudioSystem::Stop(uint64_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    // A voice past its end may have lost its channel to a newer sound, so only an unfinished one
    // is halted. Halting comes before the erase, which may release the clip.
    if (deviceOpen_ && it->channel >= 0 && it->endsAt > Time::RealNow()) Mix_HaltChannel(it->channel);
    voices_.erase(it);
}

bool AudioSystem::IsPlaying(uint64_t id) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.id == id && v.endsAt > Time::RealNow(); });
}

size_t AudioSystem::PlayingCount() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.endsAt > Time::RealNow(); }));
}

void AudioSystem::Reap() {
    double now = Time::RealNow();
    // The exact opposite of the test in IsPlaying; loops end at infinity and so stay until
    // stopped.
    std::erase_if(voices_, [now](const Voice& v) { return v.endsAt <= now; });
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Reap();
}

void AudioSystem::OnAppPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!deviceOpen_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace engine
