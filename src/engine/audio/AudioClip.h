#pragma once
// A sound held in memory as signed 16-bit PCM, interleaved when it has two channels. Loaded from WAV
// files or made from samples; the audio system turns it into a mixer chunk on first play.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    // Reads a RIFF/WAVE file of 8- or 16-bit PCM; nullptr (and an error line) when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name);
    static std::shared_ptr<AudioClip> FromWavBytes(const std::vector<uint8_t>& bytes, std::string name);
    // A complete WAV file of this clip.
    std::vector<uint8_t> EncodeWav() const;

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    float Length() const { return sampleRate_ > 0 ? float(Frames()) / float(sampleRate_) : 0.0f; }
    const std::vector<int16_t>& Samples() const { return samples_; }

    // Mixer data attached by the audio system; freed with the clip.
    const std::shared_ptr<void>& DeviceData() const { return deviceData_; }
    void SetDeviceData(std::shared_ptr<void> data) const { deviceData_ = std::move(data); }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
    mutable std::shared_ptr<void> deviceData_;
};

}  // namespace engine
