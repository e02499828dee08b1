/*
 * Checks clips, sources and the audio system, mostly without a sound device. A source hands its
 * clip to the AudioSystem of its scene, which records the play in a history, and scene ticks then
 * decide when a clip or a temporary object is over. The device tests choose SDL's driver through
 * an environment variable, which has to be set before the system is added.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DestroyAfterDelay.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

namespace {
// Makes a mono sine of seconds * rate samples, rounded down: 0.25 s at 8000 Hz gives 2000. The
// peak of 8000 stays well inside the 16-bit range.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds, int rate = 8000) {
    std::vector<int16_t> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(8000 * std::sin(0.1 * double(i)));
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    // The time scale is global, so it is set to 1 before and after each test of this fixture.
    AudioTest() : audio(scene.AddSystem<AudioSystem>(false)) { engine::Time::SetScale(1); }
    ~AudioTest() override { engine::Time::SetScale(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60);
    }
    // Must stay declared before audio, which is initialised by adding the system to this scene.
    engine::Scene scene;
    AudioSystem& audio;
};
}  // namespace

TEST(AudioClipWav, EncodingAndDecodingRoundTrips) {
    auto clip = Tone("beep", 0.25f);
    auto back = AudioClip::FromWavBytes(clip->EncodeWav(), "beep");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SampleRate(), 8000);
    EXPECT_EQ(back->Channels(), 1);
    EXPECT_EQ(back->Samples(), clip->Samples());
    EXPECT_FLOAT_EQ(back->Length(), 0.25f);
}

TEST(AudioClipWav, DamagedFilesLoadNothingWithAnErrorLine) {
    engine::LogCapture log;
    auto bytes = Tone("beep", 0.1f)->EncodeWav();
    // An empty file, a bare tag, and a real file cut at 50 bytes, although its 800 samples alone
    // take 1600.
    std::vector<std::vector<uint8_t>> bad{{}, {'R', 'I', 'F', 'F'}, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 50)};
    auto wrongFormat = bytes;
    wrongFormat[20] = 3;  // IEEE float instead of PCM
    bad.push_back(wrongFormat);
    for (const auto& b : bad) EXPECT_FALSE(AudioClip::FromWavBytes(b, "bad"));
    EXPECT_TRUE(log.Contains("audio clip bad"));
}

TEST_F(AudioTest, HeadlessPlaysAreRecordedAndLastTheClipsLength) {
    auto& o = scene.CreateObject("speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.clip = Tone("beep", 0.1f);
    source.volume = 0.5f;
    source.Play();
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_EQ(audio.History()[0].clip, "beep");
    EXPECT_FLOAT_EQ(audio.History()[0].volume, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    // Eight frames are about 0.133 s, just past the clip's 0.1 s.
    Frames(8);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(audio.HasDevice());
}

TEST_F(AudioTest, OneShotsOverlapAndNothingPlaysWithoutAClip) {
    auto& o = scene.CreateObject("speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.PlayOneShot(Tone("hit", 0.3f), 0.5f);
    source.PlayOneShot(Tone("hit", 0.3f));
    source.PlayOneShot(nullptr);
    // The source has no clip of its own, so this call, like the null one-shot before it, adds
    // nothing to the history.
    source.Play();
    EXPECT_EQ(audio.History().size(), 2u);
    EXPECT_EQ(audio.PlayingCount(), 2u);
}

TEST_F(AudioTest, PlayClipAtPointMakesAPositionedObjectThatGoesAwayAfterTheClip) {
    engine::SceneObject* shot = AudioSource::PlayClipAtPoint(Tone("pow", 0.1f), {3, 4, 0}, 0.7f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Name(), "One shot audio");
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_EQ(audio.History()[0].position, (engine::Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(audio.History()[0].spatialBlend, 1);
    // Three frames are 0.05 s, half the clip; the five after them bring the total to 0.133 s, when
    // the object must be gone.
    Frames(3);
    EXPECT_TRUE(scene.FindAny("One shot audio"));
    Frames(5);
    EXPECT_FALSE(scene.FindAny("One shot audio"));
}

TEST_F(AudioTest, WithoutAnAudioSystemNothingPlays) {
    // A second scene without the system. The fixture's own scene has one, so this also shows that
    // a source does not borrow the system of another scene.
    engine::Scene quiet;
    auto& o = quiet.CreateObject("speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.clip = Tone("beep", 0.1f);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(DestroyAfterDelay, CountsScaledTime) {
    engine::Scene scene;
    auto& o = scene.CreateObject("temp");
    o.AddComponent<engine::DestroyAfterDelay>(0.05f);
    // With the scale at 0, 30 ticks last ten times the delay in real time and still must not
    // count. At scale 1, four ticks make 0.067 s, which is past 0.05 s.
    engine::Time::SetScale(0);
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    EXPECT_TRUE(scene.FindAny("temp"));
    engine::Time::SetScale(1);
    for (int i = 0; i < 4; ++i) scene.Tick(1.0f / 60);
    EXPECT_FALSE(scene.FindAny("temp"));
}

TEST(AudioDevice, TheMixerPlaysThroughTheDummyDriver) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    bool wasSet = old != nullptr;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::Scene scene;
        auto& audio = scene.AddSystem<AudioSystem>(true);
        if (!audio.HasDevice()) GTEST_SKIP() << "no dummy audio driver";
        auto& o = scene.CreateObject("speaker");
        auto& source = o.AddComponent<AudioSource>();
        source.clip = Tone("beep", 0.2f, 22050);
        source.Play();
        // The same clip played both ways counts as two sounds, since a one-shot does not replace
        // the source's own play.
        source.PlayOneShot(source.clip);
        EXPECT_EQ(audio.PlayingCount(), 2u);
        EXPECT_TRUE(source.clip->DeviceData());
        source.Stop();
        // Nothing is checked after these calls; pausing, resuming and the teardown only have to
        // run through with a real mixer open.
        scene.SetPaused(true);
        scene.SetPaused(false);
    }
    if (!wasSet) ::unsetenv("SDL_AUDIODRIVER");
    else SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// A machine without a sound device gets one warning line on the terminal, whatever the driver
// (ALSA's own messages go to the log file); with a device the terminal stays silent.
class AudioDeviceTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioDeviceTerminal, AMissingDeviceIsOneWarningLine) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from SDL_getenv may no longer be valid once the variable is
    // changed.
    std::string saved = old ? old : "";
    bool wasSet = old != nullptr;
    SDL_setenv("SDL_AUDIODRIVER", GetParam(), 1);
    // The echo and the capture both start before the scene is built, so that lines written while
    // the device is opened are caught.
    engine::Log::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    bool device = false;
    {
        engine::Scene scene;
        auto& audio = scene.AddSystem<AudioSystem>(true);
        device = audio.HasDevice();
        EXPECT_EQ(audio.Play(Tone("beep", 0.1f), 1, 0, {}), 1u);  // plays on, silently without a device
    }
    std::string terminal = ::testing::internal::GetCapturedStderr();
    engine::Log::SetEchoToStderr(false);
    // A variable that was unset is removed again, because an empty value is not the same as none.
    if (!wasSet) ::unsetenv("SDL_AUDIODRIVER");
    else SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // Either outcome is valid, as it depends on the machine and the driver.
    if (device) {
        EXPECT_EQ(terminal, "");
        return;
    }
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(terminal.rfind("[warning] No sound device: the game plays without sound", 0), 0u) << terminal;
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
}

// The first name matches no driver, so it takes the path without a device; the result for the
// second depends on the machine.
INSTANTIATE_TEST_SUITE_P(AudioDevice, AudioDeviceTerminal, ::testing::Values("no-such-driver", "alsa"));
