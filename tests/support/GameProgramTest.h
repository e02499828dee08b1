#pragma once
// Tests of the program itself: GameApp::Main runs in a child process against a scratch folder that is
// removed afterwards. The child's terminal output, with every log line, goes to a file the test can read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "game/GameApp.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"
#include "support/ScratchFolder.h"

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = engine::StoredSettings::Install(nullptr); }
    void TearDown() override {
        engine::StoredSettings::Install(std::move(previous_));
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    }

    // Runs the program with these arguments in a child process; returns its exit code.
    int RunGame(std::vector<std::string> args) {
        args.insert(args.begin(), "catarena");
        const std::string errors = ErrorsFile().string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            engine::Log::SetEchoToStderr(true);
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            _exit(game::GameApp::Main(static_cast<int>(args.size()), argv.data()));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // What the last run wrote to its terminal.
    std::string Errors() const { return Read(ErrorsFile()); }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const ScratchFolder scratch_{"catarena-run"};
    const std::filesystem::path dir_ = scratch_.Path();

private:
    std::filesystem::path ErrorsFile() const { return dir_ / "stderr.txt"; }

    std::unique_ptr<engine::StoredSettings> previous_;
};
