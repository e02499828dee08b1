// The program itself (GameApp::Main, in a child process) against a data folder given with --data-dir.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/crypto/CryptoError.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"
#include "support/GameProgramTest.h"

namespace {

namespace fs = std::filesystem;

using GameAppDataDir = GameProgramTest;

// The child process writes the save and this process reads it back, so the two share only the
// folder. The phrase is shown to come from config.json by failing to decrypt without it first.
TEST_F(GameAppDataDir, ThePassPhraseOfConfigJsonInTheGivenFolderEnciphersTheSave) {
    std::ofstream(dir_ / "config.json") << R"({"savePassphrase": "AnotherPhrase2026"})";
    ASSERT_EQ(RunGame({"--headless", "--seconds", "0.1", "--data-dir", dir_.string()}), 0) << Errors();
    const std::string save = engine::StoredSettings(dir_).GetString("save");
    ASSERT_FALSE(save.empty());
    // The default is set explicitly, so the throw below cannot come from a phrase that another
    // test left in this process.
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    EXPECT_THROW(game::Helper::Decrypt(save), engine::CryptoError);
    game::Helper::LoadPassphrase(dir_);
    EXPECT_NO_THROW(game::Helper::Deserialize(game::Helper::Decrypt(save)));
}

TEST_F(GameAppDataDir, OptionsThatCannotBeMetStopTheProgramBeforeItRuns) {
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold; "nan" reads
    // as a floating-point number but is no duration.
    for (std::vector<std::string> args : {std::vector<std::string>{"--seconds", "nan"}, {"--seed", "-1"},
                                          {"--seed", "18446744073709551616"}}) {
        args.insert(args.end(), {"--headless", "--data-dir", dir_.string()});
        EXPECT_NE(RunGame(args), 0) << args[0] << " " << args[1];
    }
    // A missing settings file shows that the refusal came before the storage was opened, not from
    // a later failure.
    EXPECT_FALSE(fs::exists(dir_ / "settings.db"));
}

}  // namespace
