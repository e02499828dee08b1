/*
 * Converts between WAV bytes and 16-bit samples in memory. LoadWav reads a file and passes it to
 * FromWavBytes, which has Decode walk the chunks and logs the reason when it gives up. EncodeWav
 * goes the other way and writes 16-bit PCM, also for a clip that was read from 8-bit data.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened first so that its
// shift cannot reach an int's sign bit.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

struct Format {
    int channels = 0, rate = 0, bits = 0;
};

std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& b, std::string name, std::string& why) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format fmt;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        size_t size = Read32(chunk + 4);
        size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whatever
        // size the chunk claims.
        if (size > b.size() - body) {
            why = "truncated chunk";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Read16(b.data() + body) != 1) {
                why = "only PCM is supported";
                return nullptr;
            }
            fmt = {Read16(b.data() + body + 2), int(Read32(b.data() + body + 4)), Read16(b.data() + body + 14)};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk that comes before "fmt " finds the zeros of Format and is refused here.
            // So is a rate too large for int, which turned negative.
            if (fmt.channels < 1 || fmt.channels > 2 || fmt.rate <= 0 || (fmt.bits != 8 && fmt.bits != 16)) {
                why = "unsupported format";
                return nullptr;
            }
            std::vector<int16_t> samples;
            if (fmt.bits == 16) {
                samples.resize(size / 2);
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(Read16(b.data() + body + 2 * i));
            } else {
                samples.resize(size);
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                for (size_t i = 0; i < size; ++i) samples[i] = int16_t((int(b[body + i]) - 128) << 8);
            }
            // Drops an incomplete last frame: 5 stereo samples become 4.
            samples.resize(samples.size() - samples.size() % fmt.channels);
            return std::make_shared<AudioClip>(std::move(name), fmt.rate, fmt.channels, std::move(samples));
        }
        // Chunks start at even offsets: one at 12 with 5 bytes of data is followed by one at 26.
        pos = body + size + (size & 1);
    }
    why = "no data chunk";
    return nullptr;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<uint8_t>& bytes, std::string name) {
    std::string why;
    auto clip = Decode(bytes, name, why);
    if (!clip) Log::Error("audio clip " + name + ": " + why);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    std::optional<std::vector<uint8_t>> bytes = FileBytes::Read(file);
    if (!bytes) return nullptr;
    return FromWavBytes(*bytes, std::move(name));
}

std::vector<uint8_t> AudioClip::EncodeWav() const {
    std::vector<uint8_t> out;
    uint32_t dataSize = uint32_t(samples_.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(channels_));
    Put32(out, uint32_t(sampleRate_));
    // Bytes per second: 44100 Hz stereo gives 176400.
    Put32(out, uint32_t(sampleRate_ * channels_ * 2));
    Put16(out, uint16_t(channels_ * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (int16_t s : samples_) Put16(out, uint16_t(s));
    return out;
}

}  // namespace engine
