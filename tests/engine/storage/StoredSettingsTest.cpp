/*
 * Exercises a settings store that keeps strings and ints under text keys in one file inside a
 * folder. The fixture hands out an empty temporary folder; a test opens a store on it and judges
 * the result through the getters, through a second store opened on the same folder, or from the
 * raw bytes on disk. Two tests write from a forked child, one of which is killed before its store
 * can be destroyed. Others plant a bad file first and check that its bytes are kept under another
 * name. The last test replaces the process-wide instance and has to put the former one back.
 */
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace {

namespace fs = std::filesystem;

// Binary mode and buffer iterators keep whitespace and zero bytes. A file that cannot be opened
// gives an empty string, so a missing backup shows up as a mismatch.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StorageStoredSettings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in the string's own buffer, so `pattern`
        // is the real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `body` in a child process that opens its own store and then ends as `body` decides.
    template <class Body>
    int RunChild(Body body) {
        // The child gets a copy of the test's memory, so a failed expectation in `body` would not
        // reach the parent. Only the exit status and the files in `dir_` come back.
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                engine::StoredSettings settings(dir_);
                body(settings);
            } catch (...) {
                // _exit ends the child here; returning or letting the exception travel on would
                // run the rest of the test program a second time. Code 3 tells a throw apart from
                // a normal end.
                _exit(3);
            }
            _exit(0);
        }
        // This is the raw wait status: callers must take it apart with WIFEXITED or WIFSIGNALED
        // before reading a code or a signal from it.
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path dir_;
};

TEST_F(StorageStoredSettings, StringsAndIntsRoundTrip) {
    engine::StoredSettings settings(dir_);
    settings.SetString("PlayerName", "Whiskers");
    settings.SetString("nickname", "小猫咪");
    settings.SetString("empty", "");
    settings.SetInt("LEVEL", 7);
    // The smallest 32-bit int is written as a subtraction because 2147483648 alone does not fit an
    // int.
    settings.SetInt("negative", -2147483647 - 1);
    EXPECT_EQ(settings.GetString("PlayerName"), "Whiskers");
    EXPECT_EQ(settings.GetString("nickname"), "小猫咪");
    // A stored empty string counts as a value, so the fallback must not replace it.
    EXPECT_EQ(settings.GetString("empty", "fallback"), "");
    EXPECT_EQ(settings.GetInt("LEVEL"), 7);
    EXPECT_EQ(settings.GetInt("negative"), -2147483647 - 1);
}

TEST_F(StorageStoredSettings, SetReplacesTheValue) {
    engine::StoredSettings settings(dir_);
    settings.SetInt("SessionCount", 1);
    settings.SetInt("SessionCount", 2);
    // The new value may be of another kind than the old one; the key still has a single entry.
    settings.SetString("SessionCount", "two");
    EXPECT_EQ(settings.GetString("SessionCount"), "two");
}

TEST_F(StorageStoredSettings, MissingOrOtherKindGivesDefault) {
    engine::StoredSettings settings(dir_);
    settings.SetString("text", "5");
    settings.SetInt("number", 5);
    EXPECT_EQ(settings.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(settings.GetInt("missing", 42), 42);
    // Kinds are not converted: the text "5" does not answer as the int 5, nor the int 5 as "5";
    // both give the caller's default.
    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetString("number", "none"), "none");
    EXPECT_FALSE(settings.HasKey("missing"));
    EXPECT_TRUE(settings.HasKey("text"));
    EXPECT_TRUE(settings.HasKey("number"));
}

TEST_F(StorageStoredSettings, KeysAreExactTextNotSql) {
    engine::StoredSettings settings(dir_);
    // Pasted into SQL text, this key would close its quote and add a condition that is true for
    // every row. The lookups for "a" and for the upper-case spelling show that a match is exact
    // and case-sensitive.
    settings.SetString("a' OR '1'='1", "x");
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_TRUE(settings.HasKey("a' OR '1'='1"));
    EXPECT_FALSE(settings.HasKey("A' OR '1'='1"));
}

TEST_F(StorageStoredSettings, DeleteKeyRemovesOnlyThatKey) {
    engine::StoredSettings settings(dir_);
    settings.SetString("save", "abc");
    settings.SetInt("LEVEL", 3);
    settings.DeleteKey("save");
    // Deleting a key that was not stored must leave the others alone.
    settings.DeleteKey("never-set");
    EXPECT_FALSE(settings.HasKey("save"));
    EXPECT_EQ(settings.GetInt("LEVEL"), 3);
}

TEST_F(StorageStoredSettings, DeleteAllRemovesEverything) {
    engine::StoredSettings settings(dir_);
    settings.SetString("save", "abc");
    settings.SetInt("LEVEL", 3);
    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("save"));
    EXPECT_FALSE(settings.HasKey("LEVEL"));
    settings.SetInt("LEVEL", 4);
    EXPECT_EQ(settings.GetInt("LEVEL"), 4);
}

TEST_F(StorageStoredSettings, SurvivesReopening) {
    {
        engine::StoredSettings settings(dir_);
        settings.SetString("save", "蓝色忍者");
        settings.SetInt("TutorialSeen", 1);
        settings.SetInt("gone", 1);
        settings.DeleteKey("gone");
    }
    // The first store is gone by now, so these answers can only come from the file.
    engine::StoredSettings reopened(dir_);
    EXPECT_EQ(reopened.GetString("save"), "蓝色忍者");
    EXPECT_EQ(reopened.GetInt("TutorialSeen"), 1);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(StorageStoredSettings, WriteSurvivesProcessExitWithoutCleanup) {
    const int status = RunChild([](engine::StoredSettings& s) { s.SetString("save", "written-then-_exit"); });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    engine::StoredSettings settings(dir_);
    EXPECT_EQ(settings.GetString("save"), "written-then-_exit");
}

TEST_F(StorageStoredSettings, WriteSurvivesSigkillRightAfterTheSet) {
    const int status = RunChild([](engine::StoredSettings& s) {
        s.SetInt("GameRated", 1);
        s.SetString("save", "written-then-killed");
        // SIGKILL cannot be caught, so no destructor runs in the child. Both values must have left
        // the process by the time their setters returned.
        raise(SIGKILL);
    });
    // Rules out that the child ended through _exit, for instance with code 3 after a throw.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    engine::StoredSettings settings(dir_);
    EXPECT_EQ(settings.GetString("save"), "written-then-killed");
    EXPECT_EQ(settings.GetInt("GameRated"), 1);
}

TEST_F(StorageStoredSettings, GarbageFileIsSetAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, it is a cat's diary\n" + std::string(5000, 'z');
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the store opens.
    std::ofstream(dir_ / engine::StoredSettings::kFileName, std::ios::binary) << garbage;

    // The capture has to exist before the store, because the damaged file is dealt with and logged
    // while the store is being opened.
    engine::LogCapture capture;
    engine::StoredSettings settings(dir_);
    const fs::path backup = dir_ / "settings.db.damaged-1";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadFile(backup), garbage);
    EXPECT_TRUE(capture.Contains("settings.db.damaged-1"));
    EXPECT_FALSE(settings.HasKey("save"));
    settings.SetString("save", "fresh");
    EXPECT_EQ(settings.GetString("save"), "fresh");
}

TEST_F(StorageStoredSettings, DatabaseWithBrokenPagesIsSetAside) {
    {
        engine::StoredSettings settings(dir_);
        // 200 values of 100 bytes are 20,000 bytes, well over the two pages of 4096 that the size
        // check below asks for.
        for (int i = 0; i < 200; ++i) settings.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    const fs::path file = dir_ / engine::StoredSettings::kFileName;
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes still carry a valid file header, so looking at the header alone would
    // not reveal the damage.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');  // keep the header page, break every b-tree page
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    engine::StoredSettings settings(dir_);
    EXPECT_EQ(ReadFile(dir_ / "settings.db.damaged-1"), bytes);
    EXPECT_FALSE(settings.HasKey("key1"));
}

TEST_F(StorageStoredSettings, EarlierBackupsAreNeverOverwritten) {
    // Number 1 is taken, so the next damaged file has to become number 2 and leave the older
    // content as it is.
    std::ofstream(dir_ / "settings.db.damaged-1") << "older backup";
    std::ofstream(dir_ / engine::StoredSettings::kFileName, std::ios::binary) << std::string(4096, '\x7f');
    engine::StoredSettings settings(dir_);
    EXPECT_EQ(ReadFile(dir_ / "settings.db.damaged-1"), "older backup");
    EXPECT_EQ(ReadFile(dir_ / "settings.db.damaged-2"), std::string(4096, '\x7f'));
}

TEST_F(StorageStoredSettings, EmptyFileIsAnEmptyStore) {
    // SQLite takes a file of zero bytes for an empty database, so this is no damage and nothing is
    // set aside.
    std::ofstream(dir_ / engine::StoredSettings::kFileName).close();
    engine::StoredSettings settings(dir_);
    settings.SetInt("x", 1);
    EXPECT_EQ(settings.GetInt("x"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.damaged-1"));
}

TEST_F(StorageStoredSettings, CreatesTheDataFolder) {
    // Neither "nested" nor "data" exists yet; opening the store has to create both levels.
    engine::StoredSettings settings(dir_ / "nested" / "data");
    settings.SetInt("x", 1);
    EXPECT_TRUE(fs::exists(dir_ / "nested" / "data" / engine::StoredSettings::kFileName));
}

TEST_F(StorageStoredSettings, ProcessWideInstanceIsInstalledAndReplaced) {
    // Install hands back the instance it replaces. It is held here so that the test can start from
    // none at all.
    auto previous = engine::StoredSettings::Install(nullptr);
    EXPECT_FALSE(engine::StoredSettings::HasInstance());
    EXPECT_THROW(engine::StoredSettings::Instance(), engine::StorageError);

    engine::StoredSettings& opened = engine::StoredSettings::Open(dir_);
    EXPECT_EQ(&engine::StoredSettings::Instance(), &opened);
    engine::StoredSettings::Instance().SetInt("AppSessionCount", 3);
    EXPECT_EQ(opened.GetInt("AppSessionCount"), 3);

    // Returns the former instance, so tests that run later in this process find what was there
    // before.
    engine::StoredSettings::Install(std::move(previous));
}

}  // namespace
