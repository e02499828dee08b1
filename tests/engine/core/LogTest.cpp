/*
 * Checks which log lines reach the terminal and which reach the log file. The fixture turns the
 * stderr echo on around each test, and a shared helper writes one debug, one warning and one error
 * line while stderr is captured. A test therefore sets verbosity or opens a file first, calls the
 * helper, then compares the exact text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

using engine::Log;

namespace {
// Echoes to the terminal for the test's duration (the test program silences it) and restores quiet.
class LogTerminal : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(true); }
    void TearDown() override {
        // Verbosity is static and outlives the fixture, so it is reset here even for tests that
        // never raised it.
        Log::SetVerbose(false);
        Log::SetEchoToStderr(false);
    }
    static std::string WriteOneOfEach() {
        ::testing::internal::CaptureStderr();
        Log::Debug("音乐::Mitzkin");
        Log::Warning("No sound device");
        Log::Error("the save could not be stored");
        return ::testing::internal::GetCapturedStderr();
    }
};
}  // namespace

TEST_F(LogTerminal, ShowsWarningsAndErrorsButNotDebugLinesByDefault) {
    EXPECT_FALSE(Log::Verbose());
    EXPECT_EQ(WriteOneOfEach(), "[warning] No sound device\n[error] the save could not be stored\n");
}

TEST_F(LogTerminal, VerboseShowsTheDebugLinesToo) {
    Log::SetVerbose(true);
    EXPECT_EQ(WriteOneOfEach(),
              "[debug] 音乐::Mitzkin\n[warning] No sound device\n[error] the save could not be stored\n");
}

TEST_F(LogTerminal, TheLogFileKeepsEveryLineWhateverTheTerminalShows) {
    auto file = std::filesystem::temp_directory_path() / ("catarena_log_test_" + std::to_string(::getpid()) + ".log");
    // Clears a leftover from an earlier process that had the same id, which could otherwise add
    // lines to the comparison.
    std::filesystem::remove(file);
    Log::OpenFile(file);
    std::string terminal = WriteOneOfEach();
    Log::CloseFile();
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::filesystem::remove(file);
    EXPECT_EQ(text.str(), "[debug] 音乐::Mitzkin\n[warning] No sound device\n[error] the save could not be stored\n");
    EXPECT_EQ(terminal.find("音乐"), std::string::npos);
}
