// progresswriter: stores progress the way the game does (the data folder lock, the stored settings and the
// save manager), one change after another, and prints "stored N" once change N is committed to disk.
// Used to check that a copy killed at any moment loses nothing it reported as stored.
//   progresswriter --data-dir DIR [--changes N]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"

namespace {

// Every change adds a knock-out; every tenth also unlocks a skin, so the stored record keeps growing.
void Change(game::SaveManager& save, int n) {
    save.AddTotalKillCount(1);
    if (n % 10 == 0) save.AddSkinStatus("writer" + std::to_string(n));
    save.SetLastScore(n);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Stores progress through the game's save path and reports each committed change"};
    std::string dataDir;
    int changes = 1000000;
    cli.add_option("--data-dir", dataDir, "Data folder to store into")->required();
    cli.add_option("--changes", changes, "Changes to make before exiting")->check(CLI::Range(0, 100000000));
    CLI11_PARSE(cli, argc, argv);
    try {
        engine::Log::SetVerbose(false);
        engine::DataDirLock::HoldForProcess(dataDir);
        game::Helper::LoadPassphrase(dataDir);
        engine::StoredSettings& settings = engine::StoredSettings::Open(dataDir);
        game::SaveManager save;
        save.Load();
        for (int n = 1; n <= changes; ++n) {
            Change(save, n);
            if (!settings.Problem().empty()) {
                std::cerr << "progresswriter: change " << n << " not stored: " << settings.Problem() << "\n";
                return 1;
            }
            std::printf("stored %d\n", save.state.totalKillCount);
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "progresswriter: " << e.what() << "\n";
        return 1;
    }
}
