// The program itself (GameApp::Main, in a child process) against a data folder given with --data-dir.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/crypto/CryptoError.h"
#include "engine/storage/StoredSettings.h"
#include "game/GameApp.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"

namespace {

namespace fs = std::filesystem;

class GameAppDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gameapp-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previous_ = engine::StoredSettings::Install(nullptr);
    }
    void TearDown() override {
        engine::StoredSettings::Install(std::move(previous_));
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
        fs::remove_all(dir_);
    }

    // Runs the program with these arguments in a child process; returns its exit code.
    int RunGame(std::vector<std::string> args) {
        args.insert(args.begin(), "catarena");
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            _exit(game::GameApp::Main(static_cast<int>(args.size()), argv.data()));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path dir_;
    std::unique_ptr<engine::StoredSettings> previous_;
};

TEST_F(GameAppDataDir, ThePassPhraseOfConfigJsonInTheGivenFolderEnciphersTheSave) {
    std::ofstream(dir_ / "config.json") << R"({"savePassphrase": "AnotherPhrase2026"})";
    ASSERT_EQ(RunGame({"--headless", "--seconds", "0.1", "--data-dir", dir_.string()}), 0);
    const std::string save = engine::StoredSettings(dir_).GetString("save");
    ASSERT_FALSE(save.empty());
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    EXPECT_THROW(game::Helper::Decrypt(save), engine::CryptoError);
    game::Helper::LoadPassphrase(dir_);
    EXPECT_NO_THROW(game::Helper::Deserialize(game::Helper::Decrypt(save)));
}

TEST_F(GameAppDataDir, OptionsThatCannotBeMetStopTheProgramBeforeItRuns) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--seconds", "nan"}, {"--seed", "-1"},
                                          {"--seed", "18446744073709551616"}}) {
        args.insert(args.end(), {"--headless", "--data-dir", dir_.string()});
        EXPECT_NE(RunGame(args), 0) << args[0] << " " << args[1];
    }
    EXPECT_FALSE(fs::exists(dir_ / "settings.db"));
}

}  // namespace
