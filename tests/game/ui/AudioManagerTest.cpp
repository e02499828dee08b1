/*
 * Checks that AudioManager reads named clips from audiolist.txt and plays them as one-shot objects
 * that disappear when they are done. The fixture writes two small WAV files to a temporary folder
 * and makes that the assets folder. A test then writes its list, calls Init() and Play(), and
 * reads the result from the AudioSystem's history; the list must be on disk before Init(). The
 * last two tests load the game's own sounds and check their length and loudness.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/ui/AudioManager.h"

using game::AudioManager;

namespace {
// A scratch assets folder with a clip list and two short clips.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests running at the same time in separate
        // processes do not overwrite each other's clips.
        dir = std::filesystem::temp_directory_path() /
              (std::string("catarena-audio-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "sfx");
        WriteClip("sfx/punch", 0.1f);
        WriteClip("sfx/chime", 0.3f);
        engine::Resources::SetAssetsDir(dir);
        engine::Time::SetScale(1);
    }
    void TearDown() override {
        engine::Time::SetScale(1);
        // An empty path returns to the usual assets folder. Both this and the time scale are
        // global and would otherwise leak into the next test.
        engine::Resources::SetAssetsDir({});
        std::filesystem::remove_all(dir);
    }
    void WriteClip(const std::string& name, float seconds) {
        // At 8000 samples a second in one channel, 0.1 s makes 800 samples and 0.3 s makes 2400.
        // The different lengths let a test tell which clip a name was given.
        engine::AudioClip clip(name, 8000, 1, std::vector<int16_t>(size_t(8000 * seconds), 1000));
        auto bytes = clip.EncodeWav();
        std::ofstream(dir / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Binary mode writes line ends as given, so a test can tell "\n" from "\r\n" on any platform.
    void List(const std::string& text) { std::ofstream(dir / "audiolist.txt", std::ios::binary) << text; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60);
    }
    size_t Played() const { return audio.History().size(); }

    std::filesystem::path dir;
    engine::Scene scene;
    // Refers to a system that the scene owns, so it must be declared after scene.
    engine::AudioSystem& audio = scene.AddSystem<engine::AudioSystem>(false);
    AudioManager manager;
};
}  // namespace

TEST_F(AudioManagerTest, LoadsNamedClipsFromTheList) {
    // The third column and the empty line are ignored, and two names may share a clip, which
    // leaves three entries.
    List("chuquan,sfx/punch\nskill,sfx/chime,ignored extra\n\nDie,sfx/punch\n");
    manager.Init();
    EXPECT_EQ(AudioManager::instance, &manager);
    ASSERT_EQ(manager.audioClipDict.size(), 3u);
    EXPECT_FLOAT_EQ(manager.audioClipDict.at("skill")->Length(), 0.3f);
}

TEST_F(AudioManagerTest, PlayBeforeInitPlaysNothing) {
    List("chuquan,sfx/punch\n");
    // The list is in place, so the silence comes from the missing Init() alone.
    manager.Play("chuquan");
    EXPECT_EQ(Played(), 0u);
    EXPECT_EQ(scene.FindAny("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, UnlistedNamesAndMissingClipsPlayNothing) {
    engine::LogCapture log;
    // Three ways to have no clip: a listed file that does not exist, a name that is not listed,
    // and an empty name. The missing file must also be named in the log, which is captured from
    // before Init().
    List("chuquan,sfx/punch\nskill,sfx/missing\n");
    manager.Init();
    manager.Play("skill");
    manager.Play("Die");
    manager.Play("");
    EXPECT_EQ(Played(), 0u);
    EXPECT_TRUE(log.Contains("sfx/missing"));
}

TEST_F(AudioManagerTest, BrokenLinesAndRepeatsDoNotStopTheOthers) {
    // The line without a comma and the one with an empty name are dropped, and the repeated
    // chuquan is ignored. The "\r" must be cut off as well, or skill would look for a file whose
    // name ends in it. Two names remain.
    List("no comma here\nchuquan,sfx/punch\nchuquan,sfx/chime\r\nskill,sfx/chime\r\n,sfx/punch\n");
    manager.Init();
    ASSERT_EQ(manager.audioClipDict.size(), 2u);
    EXPECT_FLOAT_EQ(manager.audioClipDict.at("chuquan")->Length(), 0.1f);  // the first listing is kept
    EXPECT_TRUE(manager.audioClipDict.count("skill"));
}

TEST_F(AudioManagerTest, PlayMakesAOneShotObjectAtTheOriginInStereoAtFullVolume) {
    List("chuquan,sfx/punch\n");
    manager.Init();
    manager.Play("chuquan");
    ASSERT_EQ(Played(), 1u);
    const auto& record = audio.History()[0];
    EXPECT_EQ(record.volume, 1);
    EXPECT_EQ(record.spatialBlend, 0);
    EXPECT_EQ(record.position, (engine::Vec3{}));
    EXPECT_NE(scene.FindAny("One shot audio"), nullptr);
    // Eight frames are about 0.13 s, just longer than the clip, so the object has removed itself
    // by then.
    Frames(8);  // 0.1 s clip
    EXPECT_EQ(scene.FindAny("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, TwoQuickPlaysOverlap) {
    List("chuquan,sfx/punch\n");
    manager.Init();
    manager.Play("chuquan");
    manager.Play("chuquan");
    EXPECT_EQ(Played(), 2u);
    EXPECT_EQ(audio.PlayingCount(), 2u);
}

TEST_F(AudioManagerTest, PositionedPlayUsesTheEnginesOneShot) {
    List("Die,sfx/punch\n");
    manager.Init();
    manager.Play("Die", {2, -3, 0});
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(audio.History()[0].position, (engine::Vec3{2, -3, 0}));
    // A given position makes the sound fully spatial, where Play() with a name alone uses 0.
    EXPECT_EQ(audio.History()[0].spatialBlend, 1);
}

TEST_F(AudioManagerTest, WhilePausedAtTimeScaleZeroTheOneShotStays) {
    List("chuquan,sfx/punch\n");
    manager.Init();
    engine::Time::SetScale(0);
    manager.Play("chuquan");
    // 120 frames would be two seconds, but at scale 0 no scaled time passes and the removal delay
    // does not run down.
    Frames(120);
    EXPECT_NE(scene.FindAny("One shot audio"), nullptr);
    // The delay was 0.01 x 0.1 s of scaled time: gone right after time runs again.
    engine::Time::SetScale(1);
    // One frame is about 0.017 s, well over the 0.001 s delay.
    Frames(1);
    EXPECT_EQ(scene.FindAny("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, GetInstanceMakesAnEmptyManagerOnce) {
    // Cleared first, so that GetInstance() has to make a manager. It does not load the list, hence
    // the empty dictionary.
    AudioManager::instance = nullptr;
    AudioManager* a = AudioManager::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->audioClipDict.empty());
    EXPECT_EQ(AudioManager::GetInstance(), a);
}

TEST(AudioManagerAssets, TheGamesListHoldsTheThreeEffects) {
    // Makes sure that the game's own assets are read and not a test's temporary folder.
    engine::Resources::SetAssetsDir({});
    AudioManager manager;
    manager.LoadAudioClip();
    for (const char* name : {"chuquan", "skill", "Die"}) {
        ASSERT_TRUE(manager.audioClipDict.count(name)) << name;
        EXPECT_GT(manager.audioClipDict.at(name)->Length(), 0.05f);
        EXPECT_LT(manager.audioClipDict.at(name)->Length(), 1.0f);
    }
}

TEST(AudioManagerAssets, TheEffectsAreGentleAndDoNotClip) {
    engine::Resources::SetAssetsDir({});
    for (const char* path : {"sounds/chuquan", "sounds/skill", "sounds/Die"}) {
        auto clip = engine::Resources::LoadAudioClip(path);
        ASSERT_TRUE(clip) << path;
        int peak = 0;
        // Widened to int before abs(), because the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(int(s)));
        // The loudest sample must lie between about 6553 and 19660, loud enough to hear but far
        // from the 16-bit limit.
        EXPECT_LT(peak, 32767 * 0.6) << path;
        EXPECT_GT(peak, 32767 * 0.2) << path;
        // Starting at zero avoids a click when the sound begins.
        EXPECT_EQ(clip->Samples().front(), 0) << path;
    }
}
