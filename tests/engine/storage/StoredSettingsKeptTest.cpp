// The store keeps what it read: later reads need no query, and every change replaces what was kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::StoredSettings;

// Another program writing the file behind the store's back: what the store answers then shows whether
// it asked the file again.
class BehindTheBack {
public:
    explicit BehindTheBack(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~BehindTheBack() { sqlite3_close(db_); }
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class StoredSettingsKept : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-kept-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path File() const { return dir_ / StoredSettings::kFileName; }
    // Every key the store was asked about gets another value in the file.
    void OverwriteBehindTheBack() {
        ASSERT_EQ(BehindTheBack(File()).Exec("INSERT INTO settings (key, value) VALUES ('PlayerName', 'other'), "
                                             "('LEVEL', 99), ('missing', 'other') ON CONFLICT(key) DO UPDATE SET "
                                             "value = excluded.value"),
                  SQLITE_OK);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(StoredSettingsKept, ValuesReadOnceAreAnsweredFromMemoryAndEveryChangeReplacesThem) {
    {
        StoredSettings first(dir_);
        first.SetString("PlayerName", "乔治");
        first.SetInt("LEVEL", 3);
    }
    StoredSettings settings(dir_);
    EXPECT_EQ(settings.GetString("PlayerName"), "乔治");
    EXPECT_EQ(settings.GetInt("LEVEL"), 3);
    EXPECT_FALSE(settings.HasKey("missing"));

    OverwriteBehindTheBack();
    EXPECT_EQ(settings.GetString("PlayerName"), "乔治");  // answered from memory, no query
    EXPECT_EQ(settings.GetInt("LEVEL"), 3);
    EXPECT_EQ(settings.GetString("missing", "none"), "none");

    settings.SetString("PlayerName", "Tom");
    settings.DeleteKey("LEVEL");
    settings.SetInt("missing", 1);
    ASSERT_EQ(settings.Problem(), "");
    OverwriteBehindTheBack();
    EXPECT_EQ(settings.GetString("PlayerName"), "Tom");
    EXPECT_FALSE(settings.HasKey("LEVEL"));
    EXPECT_EQ(settings.GetInt("missing"), 1);

    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("PlayerName"));
    EXPECT_FALSE(settings.HasKey("missing"));
    StoredSettings reopened(dir_);
    EXPECT_FALSE(reopened.HasKey("PlayerName"));
}

// A change that cannot be stored is read back from memory, and once it is stored it stays the answer.
TEST_F(StoredSettingsKept, AChangeKeptInMemoryDuringALockIsStillTheAnswerAfterItIsStored) {
    StoredSettings settings(dir_);
    settings.SetString("PlayerName", "before");
    EXPECT_EQ(settings.GetString("PlayerName"), "before");
    {
        BehindTheBack other(File());
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        engine::LogCapture capture;
        settings.SetString("PlayerName", "during");
        EXPECT_TRUE(capture.Contains("progress is not being saved: "));
        EXPECT_EQ(settings.GetString("PlayerName"), "during");
        EXPECT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    }
    settings.SetInt("LEVEL", 2);  // retries the change kept in memory
    EXPECT_EQ(settings.Problem(), "");
    EXPECT_EQ(StoredSettings(dir_).GetString("PlayerName"), "during");
    OverwriteBehindTheBack();
    EXPECT_EQ(settings.GetString("PlayerName"), "during");
    EXPECT_EQ(settings.GetInt("LEVEL"), 2);
}
