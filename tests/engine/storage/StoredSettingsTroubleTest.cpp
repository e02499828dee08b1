// The store under storage trouble: locked, read-only, full and damaged-in-shape files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::StoredSettings;

// A second connection to the same file, as another program holding it would have.
class OtherConnection {
public:
    // SQLite creates a missing file on the first write, which the misshapen cases use to build
    // theirs from nothing.
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing the connection also releases its locks; one test frees the file this way.
    ~OtherConnection() { sqlite3_close(db_); }
    // Runs statements separated by semicolons in order, stops at the first error and returns its
    // code.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Reads through this connection and so sees what is in the file, not what a store holds in
    // memory. "<missing>" stands for no row.
    std::string Text(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value = "<missing>";
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text belongs to the statement and is gone after this call, so it is copied first. An
        // unfinalized statement would also make sqlite3_close refuse to close.
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

class StoredSettingsTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-trouble-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Not even root can delete an immutable file, so the attribute has to go before the folder
        // is removed.
        if (immutable_) std::system(("chattr -i '" + File().string() + "' 2>/dev/null").c_str());
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / StoredSettings::kFileName; }

    fs::path dir_;
    // True only after chattr has really set the attribute, so TearDown knows that there is
    // something to undo.
    bool immutable_ = false;
};

TEST_F(StoredSettingsTrouble, ALockedFileKeepsChangesInMemoryAndWritesThemOnceItIsFree) {
    StoredSettings settings(dir_);
    settings.SetString("save", "before");
    OtherConnection other(File());
    // Takes the write lock at once, without changing any data, and holds it until COMMIT.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    engine::LogCapture capture;
    settings.SetString("save", "during");
    // A second pending change under another key: both must be kept, not just the latest.
    settings.SetInt("SessionCount", 2);
    EXPECT_NE(settings.Problem().find("locked"), std::string::npos) << settings.Problem();
    EXPECT_TRUE(capture.Contains("progress is not being saved: "));
    EXPECT_EQ(settings.GetString("save"), "during");
    EXPECT_EQ(settings.GetInt("SessionCount"), 2);

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(other.Text("save"), "before");  // nothing half-written meanwhile
    settings.SetInt("LEVEL", 3);              // the next change retries the ones kept in memory
    EXPECT_EQ(settings.Problem(), "");
    // A separate store has none of the first one's memory, so it shows that all three changes
    // reached the file.
    StoredSettings reopened(dir_);
    EXPECT_EQ(reopened.GetString("save"), "during");
    EXPECT_EQ(reopened.GetInt("SessionCount"), 2);
    EXPECT_EQ(reopened.GetInt("LEVEL"), 3);
}

TEST_F(StoredSettingsTrouble, AFileLockedAgainstReadersAtTheStartRunsOnMemoryUntilItIsFree) {
    { StoredSettings(dir_).SetString("save", "kept"); }
    // Held by pointer so that the connection can be closed in the middle of the test.
    auto other = std::make_unique<OtherConnection>(File());
    // In this locking mode the connection keeps its file lock after COMMIT until it closes, which
    // shuts out readers as well as writers.
    ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT"), SQLITE_OK);

    StoredSettings settings(dir_);
    EXPECT_FALSE(settings.Readable());
    EXPECT_NE(settings.Problem().find("locked"), std::string::npos) << settings.Problem();
    // The file does hold "save", but it cannot be read yet, so the key counts as absent.
    EXPECT_FALSE(settings.HasKey("save"));
    settings.SetInt("SessionCount", 1);
    EXPECT_EQ(settings.GetInt("SessionCount"), 1);

    other.reset();
    // This change gives the store a reason to try the file again. Afterwards the old "save" from
    // the file and the SessionCount set in memory must both be there.
    settings.SetInt("LEVEL", 2);
    EXPECT_TRUE(settings.Readable());
    EXPECT_EQ(settings.Problem(), "");
    EXPECT_EQ(settings.GetString("save"), "kept");
    EXPECT_EQ(StoredSettings(dir_).GetInt("SessionCount"), 1);
}

TEST_F(StoredSettingsTrouble, AReadOnlyFileIsReadAndItsChangesAreKeptInMemory) {
    { StoredSettings(dir_).SetString("save", "kept"); }
    // Permission bits do not stop root, so root needs the immutable attribute instead. Where
    // chattr is unavailable or the file system lacks it, the test is skipped.
    if (getuid() == 0) {
        immutable_ = std::system(("chattr +i '" + File().string() + "' 2>/dev/null").c_str()) == 0;
        if (!immutable_) GTEST_SKIP() << "no way to make a file read-only for root here (chattr failed)";
    } else {
        fs::permissions(File(), fs::perms::owner_read);
    }
    StoredSettings settings(dir_);
    EXPECT_TRUE(settings.Readable());
    EXPECT_EQ(settings.GetString("save"), "kept");
    settings.SetString("save", "newer");
    EXPECT_NE(settings.Problem().find("readonly"), std::string::npos) << settings.Problem();
    EXPECT_EQ(settings.GetString("save"), "newer");
}

TEST_F(StoredSettingsTrouble, AFullDiskNeverLeavesAPartialRecordAndTheChangeIsRetried) {
    { StoredSettings(dir_).SetString("save", "small and good"); }
    // 256 KiB is four times the limit set below, so the record cannot fit.
    const std::string big(256 * 1024, 'x');
    const pid_t pid = fork();
    // The size limit and the ignored signal apply to a whole process; a child keeps them away from
    // the other tests.
    if (pid == 0) {
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        StoredSettings settings(dir_);
        // Only the soft limit is lowered. The hard one stays unlimited so that the child may raise
        // the soft one again.
        rlimit limit{64 * 1024, RLIM_INFINITY};  // files cannot grow past 64 KiB: the disk is "full"
        setrlimit(RLIMIT_FSIZE, &limit);
        settings.SetString("save", big);
        const bool failed = !settings.Problem().empty() && settings.GetString("save") == big;
        // Asked over a fresh connection while the limit still holds: the old record must be whole.
        const bool untouched = OtherConnection(File()).Text("save") == "small and good";
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        // An unrelated small change is enough to make the store retry the big one.
        settings.SetInt("x", 1);
        // Each failed check sets its own bit: a changed file and a failed retry together give 2 |
        // 4 = 6. _exit skips the store's destructor, so what the parent reads below was written by
        // the retry.
        _exit((failed ? 0 : 1) | (untouched ? 0 : 2) | (settings.Problem().empty() ? 0 : 4));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail or lost its value, 2: the file changed, "
                                         "4: the retry failed";
    StoredSettings settings(dir_);
    EXPECT_EQ(settings.GetString("save"), big);
}

// One way in which the path can be occupied by something that is not a usable settings table.
struct MisshapenFile {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* sql;  // builds the file; nullptr: a folder stands where the file should be
    // A word that the log must contain, to show that the file was set aside for the expected
    // cause.
    const char* reason;
};

class StoredSettingsMisshapen : public StoredSettingsTrouble, public ::testing::WithParamInterface<MisshapenFile> {};

TEST_P(StoredSettingsMisshapen, IsSetAsideLikeADamagedFileAndAFreshStoreWorks) {
    const MisshapenFile& file = GetParam();
    if (file.sql) {
        // The temporary connection closes at the end of this statement, so no lock is left when
        // the store opens.
        OtherConnection(File()).Exec(file.sql);
    } else {
        // The folder gets content, so it cannot simply be deleted as an empty one.
        fs::create_directories(File() / "inside");
    }
    engine::LogCapture capture;
    StoredSettings settings(dir_);
    EXPECT_TRUE(fs::exists(dir_ / "settings.db.damaged-1"));
    ASSERT_EQ(settings.SetAsideFiles().size(), 1u);
    EXPECT_TRUE(capture.Contains(file.reason));
    settings.SetString("save", "fresh");
    EXPECT_EQ(settings.Problem(), "");
    EXPECT_EQ(StoredSettings(dir_).GetString("save"), "fresh");
}

// The last two have columns called key and value, so names alone do not tell them apart from a
// good table. One lacks the unique key that replacing by key depends on, the other is a view.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StoredSettingsMisshapen,
    ::testing::Values(
        MisshapenFile{"Folder", nullptr, "folder"},
        MisshapenFile{"WrongColumns", "CREATE TABLE settings (name TEXT, data BLOB, extra)", "columns"},
        MisshapenFile{"KeyWithoutPrimaryKey", "CREATE TABLE settings (key TEXT, value)", "columns"},
        MisshapenFile{"View", "CREATE TABLE t (a, b); CREATE VIEW settings AS SELECT a AS key, b AS value FROM t",
                      "view"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsTrouble, ValuesOfEveryKindAreKeptByteForByte) {
    // The first blob needs its explicit length of 7, since it begins with a zero byte that would
    // otherwise end the string at once. 1 << 40 does not fit 32 bits, so a narrowed integer would
    // be noticed.
    const StoredSettings::Value values[] = {
        StoredSettings::Blob{std::string("\0\xff\x01save", 7)}, StoredSettings::Blob{}, int64_t{1} << 40, 2.5,
        std::monostate{}, std::string("text")};
    {
        StoredSettings settings(dir_);
        for (size_t i = 0; i < std::size(values); ++i) settings.SetValue("k" + std::to_string(i), values[i]);
    }
    StoredSettings settings(dir_);
    // The comparison covers the kind as well as the content: a blob that came back as text would
    // fail.
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(settings.GetValue("k" + std::to_string(i)), values[i]) << i;
    EXPECT_EQ(settings.GetString("k0", "default"), "default");
}

}  // namespace
