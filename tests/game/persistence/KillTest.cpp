// The game killed at random moments while it plays and stores progress, over and over, in fresh and in
// growing data folders. After every kill the settings file must check clean, the save must decode, and
// nothing that was stored before (knock-out total, session count) may be lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePassphrase.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The release build plays fastest; the suite of any build may use it when it is there.
fs::path GameBinary() {
    const fs::path release = ARENA_RELEASE_GAME_BINARY;
    std::error_code ec;
    return fs::is_regular_file(release, ec) ? release : fs::path(ARENA_GAME_BINARY);
}

// A sanitizer build of the game starts several times slower; kills of it wait longer to land mid-write.
// The release game, which every suite uses when it is there, keeps its own timing.
int SlowBuildFactor(const fs::path& binary) {
#if defined(__SANITIZE_ADDRESS__)
    return binary == fs::path(ARENA_RELEASE_GAME_BINARY) ? 1 : 8;
#else
    (void)binary;
    return 1;
#endif
}

struct Folder {
    fs::path dir;
    bool fresh;  // emptied before every run: kills land while the store is being created
    int kills = 0;
    int storedKills = 0;
    int sessions = 0;
    pid_t running = -1;
};

pid_t StartGame(const fs::path& binary, const fs::path& dir, unsigned seed) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string seedText = std::to_string(seed);
        execl(binary.c_str(), "catarena", "--headless", "--autoplay", "--seconds", "100000", "--seed", seedText.c_str(),
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// Checks the folder after a kill; records what it holds as the progress that must not be lost later.
void CheckAfterKill(Folder& folder) {
    const fs::path file = folder.dir / engine::StoredSettings::kFileName;
    if (!fs::exists(file)) return;
    ASSERT_EQ(IntegrityCheck(file), "ok") << folder.dir << " after kill " << folder.kills;
    engine::StoredSettings settings(folder.dir);
    ASSERT_TRUE(settings.SetAsideFiles().empty()) << folder.dir << " was found damaged after kill " << folder.kills;
    const int sessions = settings.GetInt("SessionCount");
    EXPECT_GE(sessions, folder.sessions) << folder.dir << ": a stored session count was lost";
    folder.sessions = sessions;
    if (!settings.HasKey(game::SaveManager::kSaveKey)) {
        EXPECT_EQ(folder.storedKills, 0) << folder.dir << ": the save disappeared";
        return;
    }
    game::SaveState state;
    ASSERT_NO_THROW(state = game::Helper::Deserialize(game::Helper::Decrypt(settings.GetString("save"))))
        << folder.dir << " after kill " << folder.kills;
    EXPECT_GE(state.totalKillCount, folder.storedKills) << folder.dir << ": stored knock-outs were lost";
    folder.storedKills = state.totalKillCount;
}

TEST(PersistenceKill, ProgressSurvivesTwoHundredKillsMidWrite) {
    constexpr int kFolders = 8;
    constexpr int kKillsPerFolder = 26;
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    const ScratchFolder scratch("kill-test");
    const fs::path& root = scratch.Path();
    const fs::path binary = GameBinary();
    const int slowBuildFactor = SlowBuildFactor(binary);
    auto previous = engine::StoredSettings::Install(nullptr);

    std::mt19937 rng(20261223);  // the test's own schedule of kill moments, fixed so a failure repeats
    std::vector<Folder> folders;
    for (int i = 0; i < kFolders; ++i) folders.push_back({root / ("folder" + std::to_string(i)), i % 2 == 0});
    int kills = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kKillsPerFolder; ++round) {
        for (Folder& folder : folders) {
            if (folder.fresh) {
                fs::remove_all(folder.dir);
                folder.storedKills = folder.sessions = 0;
            }
            folder.running = StartGame(binary, folder.dir, rng());
        }
        // Fresh folders die while the store and the first save are created; growing ones mid-match.
        const int upTo = (round % 3 == 0 ? 60 : 400) * slowBuildFactor;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(5, upTo)(rng)));
        for (Folder& folder : folders) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(0, 15)(rng)));
            kill(folder.running, SIGKILL);
            int status = 0;
            waitpid(folder.running, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself (status " << status << ") in " << folder.dir;
            ++folder.kills;
            ++kills;
            CheckAfterKill(folder);
            if (HasFatalFailure()) break;
        }
        if (HasFatalFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int grownKills = 0, grownSessions = 0;
    for (const Folder& folder : folders) {
        grownKills += folder.fresh ? 0 : folder.storedKills;
        grownSessions += folder.fresh ? 0 : folder.sessions;
    }
    EXPECT_GE(kills, 200);
    // Every start that gets going stores a session; none stored means the game never reached its writes.
    EXPECT_GT(grownSessions, 0) << "nothing was ever stored: the kills did not land while progress was written";
    RecordProperty("kills", kills);
    std::printf("%d kills in %.1f s with %s; %d sessions and %d knock-outs stored in the growing folders\n", kills,
                seconds, binary.c_str(), grownSessions, grownKills);

    engine::StoredSettings::Install(std::move(previous));
}

}  // namespace
