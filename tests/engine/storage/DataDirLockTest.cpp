/*
 * Checks that a data folder has one lock holder at a time, that the lock ends with its holder, and
 * that separate folders do not block each other. Each test works in its own temporary folder,
 * removed afterwards.
 */
#include "engine/storage/DataDirLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/storage/StorageError.h"

namespace {

namespace fs = std::filesystem;

class StorageDataDirLock : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lock-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(StorageDataDirLock, ASecondHolderIsRefusedWithTheFolderAndTheOtherProcess) {
    engine::DataDirLock first(dir_);
    try {
        // Both holders are in one process, so a lock that only keeps out other processes would not
        // pass, and the expected pid is our own.
        engine::DataDirLock second(dir_);
        FAIL() << "a second lock on one folder was granted";
    } catch (const engine::StorageError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(dir_.string()), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another copy"), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(getpid())), std::string::npos) << message;
    }
}

TEST_F(StorageDataDirLock, TheLockEndsWithItsHolderAlsoWhenTheHolderIsKilled) {
    { engine::DataDirLock released(dir_); }
    EXPECT_NO_THROW(engine::DataDirLock again(dir_));
    const pid_t pid = fork();
    if (pid == 0) {
        engine::DataDirLock held(dir_);
        // No destructor runs after this, so the lock has to end with the process itself. The
        // parent waits for that before locking again.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_NO_THROW(engine::DataDirLock afterKill(dir_));
}

TEST_F(StorageDataDirLock, OtherFoldersAreIndependent) {
    engine::DataDirLock first(dir_ / "a");
    EXPECT_NO_THROW(engine::DataDirLock other(dir_ / "b"));
}

}  // namespace
