/*
 * Reads a clip list into audioClipDict and plays its entries by name as temporary scene objects.
 * The instance is either an object the caller owns and registers with Init, or one that
 * GetInstance makes and keeps in owned_. GetInstance alone loads no clips, so Init or
 * LoadAudioClip has to run before Play can find a name; an unknown name is silently skipped.
 */
#include "game/ui/AudioManager.h"

#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/DestroyAfterDelay.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields no part after a final separator, so one is added by hand: "a," gives "a" and
    // "". Empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}
}  // namespace

std::unique_ptr<AudioManager> AudioManager::owned_;

AudioManager* AudioManager::GetInstance() {
    if (!instance) {
        owned_ = std::make_unique<AudioManager>();
        owned_->Take(owned_.get());
    }
    return instance;
}

AudioManager::~AudioManager() {
    Release(this);
}

void AudioManager::Init() {
    Take(this);
    LoadAudioClip();
}

void AudioManager::LoadAudioClip() {
    audioClipDict = {};
    auto text = engine::Resources::LoadText(kClipListResource);
    if (!text) {
        engine::Log::Debug("audiolist not found");
        return;
    }
    for (std::string line : Split(*text, '\n')) {
        // A list saved with CRLF line endings leaves a carriage return here, which would otherwise
        // end up in the clip path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto fields = Split(line, ',');
        if (fields.size() < 2 || fields[0].empty()) {
            engine::Log::Debug("audiolist: no clip path in line \"" + line + "\"");
            continue;
        }
        // Checked before loading, so a repeated name costs no second load.
        if (audioClipDict.count(fields[0])) {
            engine::Log::Debug("audiolist: " + fields[0] + " is listed twice; the first one is kept");
            continue;
        }
        auto clip = engine::Resources::LoadAudioClip(fields[1]);
        if (!clip) {
            engine::Log::Debug("audiolist: " + fields[1] + " loaded nothing");
            continue;
        }
        audioClipDict.emplace(fields[0], std::move(clip));
    }
}

void AudioManager::Play(const std::string& name) {
    auto it = audioClipDict.find(name);
    if (it != audioClipDict.end()) PlayClipAtPoint(it->second, {}, 1);
}

void AudioManager::Play(const std::string& name, engine::Vec3 position) {
    auto it = audioClipDict.find(name);
    if (it != audioClipDict.end()) engine::AudioSource::PlayClipAtPoint(it->second, position);
}

engine::SceneObject* AudioManager::PlayClipAtPoint(const std::shared_ptr<engine::AudioClip>& clip,
                                                   engine::Vec3 position, float volume) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !clip) return nullptr;
    // Created inactive so that the source is fully set up before the object goes live.
    engine::SceneObject& object = scene->CreateObject("One shot audio", nullptr, false);
    object.SetPosition(position);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.spatialBlend = 0;
    source.volume = volume;
    // The delay follows the time scale: a 2 second clip at scale 0.5 gets a delay of 1. Scales
    // below 0.01 count as 0.01, which keeps the factor above zero while time is stopped.
    float scale = engine::Time::Scale() < 0.01f ? 0.01f : engine::Time::Scale();
    object.AddComponent<engine::DestroyAfterDelay>(clip->Length() * scale);
    object.SetActive(true);
    source.Play();
    return &object;
}

}  // namespace game
