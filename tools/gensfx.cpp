// Synthesises the game's sound effects and writes them as 16-bit mono WAV files:
//   gensfx [output folder]   (default: assets/sounds; --help prints the usage)
// chuquan: a whoosh that ends in a punchy pop; skill: a bright three-note chime; Die: a soft comic pop.
// Every effect is normalised to a gentle peak well below full scale, with short fades (no clicks).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {
constexpr int kRate = 44100;
constexpr float kTwoPi = 2 * engine::kPi;

using Signal = std::vector<float>;

Signal Silence(float seconds) { return Signal(size_t(seconds * kRate), 0.0f); }

float Noise() { return engine::Random::Range(-1.0f, 1.0f); }

// A one-pole low-pass whose cut-off may change per sample.
struct LowPass {
    float y = 0;
    float operator()(float x, float cutoffHz) {
        float a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
        y += a * (x - y);
        return y;
    }
};

// A sine whose frequency follows f(t); returns the sample at time t (phase accumulated).
struct Oscillator {
    float phase = 0;
    float operator()(float hz) {
        phase += kTwoPi * hz / kRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        return std::sin(phase);
    }
};

void Mix(Signal& into, const Signal& add, float atSeconds, float gain) {
    size_t start = size_t(atSeconds * kRate);
    if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

void Finish(Signal& s, float peak) {
    float max = 0;
    for (float v : s) max = std::max(max, std::fabs(v));
    if (max > 0)
        for (float& v : s) v *= peak / max;
    size_t fade = std::min<size_t>(s.size() / 2, kRate / 200);  // 5 ms
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Signal Whoosh(float seconds) {
    Signal s = Silence(seconds);
    LowPass low, high;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(s.size());
        float cutoff = 5500 - 4200 * t;            // the air rushes from bright to dull
        float bright = low(Noise(), cutoff);
        float band = bright - high(bright, 300);  // keep the rush, drop the rumble
        float env = std::sin(engine::kPi * std::pow(t, 0.7f));  // swell and fall
        s[i] = band * env;
    }
    return s;
}

Signal Pop(float seconds, float fromHz, float toHz, float decay) {
    Signal s = Silence(seconds);
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float hz = toHz + (fromHz - toHz) * std::exp(-t * 40);
        s[i] = osc(hz) * std::exp(-t * decay);
    }
    return s;
}

Signal Bell(float seconds, float hz) {
    Signal s = Silence(seconds);
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.2f};
    const float gains[] = {1.0f, 0.45f, 0.22f, 0.1f};
    const float decays[] = {5.0f, 8.0f, 12.0f, 18.0f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float v = 0;
        for (int p = 0; p < 4; ++p) v += gains[p] * std::sin(kTwoPi * hz * ratios[p] * t) * std::exp(-t * decays[p]);
        float attack = std::min(1.0f, t / 0.004f);
        s[i] = v * attack;
    }
    return s;
}

Signal Chuquan() {
    Signal s = Whoosh(0.13f);
    Mix(s, Pop(0.12f, 520, 95, 38), 0.105f, 1.1f);
    Signal click = Silence(0.012f);
    LowPass lp;
    for (size_t i = 0; i < click.size(); ++i) click[i] = lp(Noise(), 2500) * std::exp(-float(i) / kRate * 400);
    Mix(s, click, 0.105f, 0.6f);
    Finish(s, 0.5f);
    return s;
}

Signal Skill() {
    Signal s = Silence(0.02f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};  // C6 E6 G6
    for (int n = 0; n < 3; ++n) Mix(s, Bell(0.7f - 0.07f * n, notes[n]), 0.07f * n, 1.0f - 0.15f * n);
    Mix(s, Bell(0.5f, 2093.0f), 0.21f, 0.35f);  // a sparkle on top
    Finish(s, 0.42f);
    return s;
}

Signal Die() {
    // A cork-like bloop rising in pitch, then a soft puff of air.
    Signal s = Silence(0.01f);
    Signal bloop = Silence(0.16f);
    Oscillator osc;
    for (size_t i = 0; i < bloop.size(); ++i) {
        float t = float(i) / kRate;
        float hz = 260 + 700 * (1 - std::exp(-t * 30));
        bloop[i] = osc(hz) * std::exp(-t * 22) * std::min(1.0f, t / 0.003f);
    }
    Mix(s, bloop, 0.0f, 1.0f);
    Signal puff = Silence(0.22f);
    LowPass lp;
    for (size_t i = 0; i < puff.size(); ++i) {
        float t = float(i) / float(puff.size());
        puff[i] = lp(Noise(), 1800 - 1400 * t) * std::sin(engine::kPi * t) * (1 - t);
    }
    Mix(s, puff, 0.05f, 0.45f);
    Mix(s, Pop(0.09f, 180, 120, 45), 0.0f, 0.35f);
    Finish(s, 0.45f);
    return s;
}

bool Write(const std::filesystem::path& file, const std::string& name, const Signal& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
    engine::AudioClip clip(name, kRate, 1, std::move(pcm));
    std::vector<uint8_t> bytes = clip.EncodeWav();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "gensfx: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s: %.3f s\n", file.string().c_str(), clip.Length());
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Synthesises the game's sound effects (chuquan, skill, Die) as 16-bit mono WAV files", "gensfx"};
    std::filesystem::path dir = "assets/sounds";
    cli.add_option("folder", dir, "Output folder (default: assets/sounds)");
    CLI11_PARSE(cli, argc, argv);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gensfx: cannot make the folder %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    engine::Random::Seed(20240611);
    bool ok = Write(dir / "chuquan.wav", "chuquan", Chuquan());
    ok = Write(dir / "skill.wav", "skill", Skill()) && ok;
    ok = Write(dir / "Die.wav", "Die", Die()) && ok;
    return ok ? 0 : 1;
}
