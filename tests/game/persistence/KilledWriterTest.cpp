// The game's save path killed (SIGKILL) at random moments while it stores progress, many times over, in
// fresh data folders and in one folder that keeps growing. After each kill the next start finds a settings
// file that checks clean, a save that decodes, and every change the writer reported as stored.
// The writer is tools/progresswriter, built next to this test program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Random.h"
#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePassphrase.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path WriterProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "progresswriter"; }

// One running writer and what it has reported as stored so far.
class Writer {
public:
    explicit Writer(const fs::path& dataDir) {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string program = WriterProgram().string();
        const std::string dir = dataDir.string();
        const std::string errors = (dataDir / "writer.err").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(out[0]);
            execl(program.c_str(), program.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }

    bool Started() const { return pid_ > 0 && out_ >= 0; }
    int LastStored() const { return lastStored_; }
    int Reports() const { return reports_; }

    // Reads reports until `count` have come, the writer ends, or the deadline passes.
    void ReadUntil(int count, Clock::time_point deadline) {
        while (reports_ < count && !ended_ && Clock::now() < deadline) Read(10);
    }
    // Kills the writer, reads what it reported before it died and returns how it ended.
    int Kill() {
        kill(pid_, SIGKILL);
        while (!ended_) Read(1000);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    void Read(int timeoutMs) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) {
            ended_ = true;
            return;
        }
        pending_.append(buffer, size_t(n));
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
            const std::string line = pending_.substr(0, end);
            if (line.rfind("stored ", 0) != 0) continue;
            lastStored_ = std::stoi(line.substr(7));
            ++reports_;
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    int lastStored_ = 0;
    int reports_ = 0;
    bool ended_ = false;
};

class KilledWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(WriterProgram())) << WriterProgram();
        previous_ = engine::StoredSettings::Install(nullptr);
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
        engine::Random::Seed(20261223);
    }
    void TearDown() override { engine::StoredSettings::Install(std::move(previous_)); }

    // Starts a writer on the folder and kills it at a random moment: during its start or after a random
    // number of stored changes (up to mostChanges), up to 2 ms later. Returns the last change it reported.
    int RunAndKill(const fs::path& dir, int mostChanges) {
        Writer writer(dir);
        EXPECT_TRUE(writer.Started());
        if (engine::Random::Range(0, 4) == 0) {
            usleep(useconds_t(engine::Random::Range(0, 30000)));
        } else {
            writer.ReadUntil(engine::Random::RangeInclusive(1, mostChanges), Clock::now() + std::chrono::seconds(10));
            usleep(useconds_t(engine::Random::Range(0, 2000)));
        }
        const int status = writer.Kill();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << Errors(dir);
        ++kills_;
        return writer.LastStored();
    }

    // What the next start finds: the total knock-outs in the save (-1 when something is wrong).
    int StoredTotal(const fs::path& dir) {
        EXPECT_EQ(IntegrityCheck(dir / engine::StoredSettings::kFileName), "ok");
        auto store = std::make_unique<engine::StoredSettings>(dir);
        EXPECT_TRUE(store->SetAsideFiles().empty()) << "the settings file was set aside as damaged";
        engine::StoredSettings::Install(std::move(store));
        int total = -1;
        {
            game::SaveManager save;
            save.Load();
            EXPECT_FALSE(save.DamageSetAside()) << "the stored save did not decode";
            EXPECT_FALSE(engine::StoredSettings::Instance().HasKey(game::SaveManager::kBackupKey));
            total = save.state.totalKillCount;
        }
        engine::StoredSettings::Install(nullptr);
        return total;
    }

    static std::string IntegrityCheck(const fs::path& file) {
        if (!fs::exists(file)) return "ok";  // killed before the store was made: a fresh start
        sqlite3* db = nullptr;
        std::string result = "cannot open";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            result = "cannot check";
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
                result.clear();
                while (sqlite3_step(statement) == SQLITE_ROW)
                    result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return result;
    }

    static std::string Errors(const fs::path& dir) {
        std::ifstream in(dir / "writer.err");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const ScratchFolder scratch_{"killed-writer"};
    const fs::path root_ = scratch_.Path();
    std::unique_ptr<engine::StoredSettings> previous_;
    int kills_ = 0;
};

// A change adds one knock-out and is reported after it is committed; a kill between the commit and the
// report leaves one more than reported, never less.
TEST_F(KilledWriter, EachFreshFolderKeepsWhatWasReportedStored) {
    for (int round = 0; round < 110; ++round) {
        const fs::path dir = root_ / ("fresh" + std::to_string(round));
        fs::create_directory(dir);
        const int reported = RunAndKill(dir, 8);
        const int stored = StoredTotal(dir);
        ASSERT_GE(stored, reported) << "round " << round << ": a reported change was lost";
        ASSERT_LE(stored, reported + 1) << "round " << round;
        fs::remove_all(dir);
    }
    EXPECT_EQ(kills_, 110);
}

TEST_F(KilledWriter, AGrowingFolderKeepsEveryReportedChangeAcrossKills) {
    const fs::path dir = root_ / "growing";
    fs::create_directory(dir);
    int stored = 0;
    for (int round = 0; round < 110; ++round) {
        const int reported = RunAndKill(dir, 16);
        const int before = stored;
        stored = StoredTotal(dir);
        ASSERT_GE(stored, std::max(before, reported)) << "round " << round << ": stored progress went back";
        ASSERT_LE(stored, std::max(before, reported) + 1) << "round " << round;
    }
    EXPECT_EQ(kills_, 110);
    EXPECT_GT(stored, 300) << "the kills came too early to test a growing record";
}

}  // namespace
