/*
 * Loads text and audio by name from an assets folder and checks what is found and what is refused.
 * The fixture writes a small folder of its own and points the static Resources class at it, and
 * teardown clears that setting again. A name that cannot be loaded gives an empty result, not an
 * exception.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

using engine::Resources;

namespace {
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture do not share files.
        dir = std::filesystem::temp_directory_path() /
              ("catarena-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "sounds");
        std::ofstream(dir / "hello.txt") << "line one\nline two\n";
        // 800 samples at 8000 per second in one channel last 0.1 seconds, the length expected
        // further down.
        auto clip = engine::AudioClip("beep", 8000, 1, std::vector<int16_t>(800, 100)).EncodeWav();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir / "sounds" / "beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(clip.data()), std::streamsize(clip.size()));
        Resources::SetAssetsDir(dir);
    }
    void TearDown() override {
        Resources::SetAssetsDir({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(ResourcesTest, LoadsTextByNameWithTheTxtExtension) {
    EXPECT_EQ(Resources::LoadText("hello"), "line one\nline two\n");
    EXPECT_EQ(Resources::LoadText("hello.txt"), "line one\nline two\n");
    EXPECT_FALSE(Resources::LoadText("missing"));
}

TEST_F(ResourcesTest, NamesCannotLeaveTheAssetsFolder) {
    // These include a step up, an absolute path and a climb out through a subfolder.
    for (const char* name : {"../hello", "/etc/passwd", "sounds/../../x", ""}) EXPECT_FALSE(Resources::LoadText(name)) << name;
}

TEST_F(ResourcesTest, LoadsAudioClipsFromWavFiles) {
    auto clip = Resources::LoadAudioClip("sounds/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_FALSE(Resources::LoadAudioClip("sounds/none"));
}

// Uses plain TEST, so the lookup runs against the project's own assets and not the fixture's
// folder.
TEST(ResourcesSearch, TheProjectAssetsAreFoundAndHoldTheClipList) {
    Resources::SetAssetsDir({});
    auto list = Resources::LoadText("audiolist");
    ASSERT_TRUE(list);
    for (const char* name : {"chuquan", "skill", "Die"}) EXPECT_NE(list->find(name), std::string::npos);
}

TEST_F(ResourcesTest, FoldersAndNamesWithNulBytesLoadNothingInsteadOfThrowing) {
    // Found by the audiolist fuzz target: a clip path of NUL bytes named the assets folder itself.
    std::filesystem::create_directories(dir / "folder.wav");
    std::filesystem::create_directories(dir / "folder.txt");
    // The length is given because a plain C string would end at the first NUL: three NULs and
    // eleven characters make 14.
    const std::string withNul("\0\0\0sounds/beep", 14);
    // The nested checks require both an empty result and no exception; "folder" matches a
    // directory once its extension is added.
    EXPECT_NO_THROW(EXPECT_FALSE(Resources::LoadAudioClip("folder")));
    EXPECT_NO_THROW(EXPECT_FALSE(Resources::LoadAudioClip(withNul)));
    EXPECT_NO_THROW(EXPECT_FALSE(Resources::LoadText("folder")));
    EXPECT_NO_THROW(EXPECT_FALSE(Resources::LoadText(withNul)));
}
