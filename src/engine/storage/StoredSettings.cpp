#include "engine/storage/StoredSettings.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace engine {
namespace {

std::unique_ptr<StoredSettings>& Current() {
    static std::unique_ptr<StoredSettings> current;
    return current;
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The companion files SQLite keeps beside the database in WAL mode.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return path.string() + suffix;
}

}  // namespace

// A prepared statement with bound parameters, finalised when it goes out of scope.
class StoredSettings::Statement {
public:
    Statement(const StoredSettings& owner, const char* sql) : owner_(owner) {
        if (sqlite3_prepare_v2(owner.db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw owner.Failure("cannot prepare a statement");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, sqlite3_int64 value) {
        Check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    // True when a row is available.
    bool Step() {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        throw owner_.Failure("statement failed");
    }
    int ColumnType(int column) const { return sqlite3_column_type(statement_, column); }
    sqlite3_int64 ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }

private:
    void Check(int code) const {
        if (code != SQLITE_OK) throw owner_.Failure("cannot bind a parameter");
    }

    const StoredSettings& owner_;
    sqlite3_stmt* statement_ = nullptr;
};

StoredSettings::StoredSettings(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw StorageError("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    OpenOrRecover();
}

StoredSettings::~StoredSettings() { CloseDatabase(); }

void StoredSettings::OpenOrRecover() {
    const std::string damage = TryOpen();
    if (damage.empty()) return;
    SetAside(damage);
    const std::string again = TryOpen();
    if (!again.empty()) throw StorageError("stored settings " + file_.string() + ": fresh store is unusable: " + again);
}

// Opens the file and sets it up; returns why the file is damaged, or an empty text when it is usable.
std::string StoredSettings::TryOpen() {
    const int opened = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        StorageError error = Failure("cannot open");
        CloseDatabase();
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    try {
        const std::string verdict = QuickCheck();
        if (verdict != "ok") {
            CloseDatabase();
            return "quick_check reports: " + verdict;
        }
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)");
    } catch (const StorageError&) {
        const bool damaged = IsDamage(sqlite3_errcode(db_));
        std::string reason = sqlite3_errmsg(db_);
        CloseDatabase();
        if (!damaged) throw;
        return reason;
    }
    return {};
}

std::string StoredSettings::QuickCheck() const {
    Statement check(*this, "PRAGMA quick_check");
    return check.Step() ? check.ColumnText(0) : std::string("no answer");
}

void StoredSettings::SetAside(const std::string& reason) {
    std::filesystem::path backup;
    for (int n = 1;; ++n) {
        backup = WithSuffix(file_, ".damaged-" + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(backup, ec) && !ec) break;
    }
    std::error_code ec;
    std::filesystem::rename(file_, backup, ec);
    if (ec)
        throw StorageError("stored settings " + file_.string() + " are damaged (" + reason +
                           ") and cannot be moved aside: " + ec.message());
    for (const char* suffix : kCompanionSuffixes) {
        const auto companion = WithSuffix(file_, suffix);
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, WithSuffix(backup, suffix), ec);
    }
    Log::Error("Stored settings file " + file_.string() + " is damaged (" + reason + "); moved it to " +
               backup.string() + " and started a fresh store");
}

void StoredSettings::CloseDatabase() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void StoredSettings::Execute(const char* sql) const {
    Statement statement(*this, sql);
    while (statement.Step()) {
    }
}

StorageError StoredSettings::Failure(const std::string& what) const {
    const char* detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    return StorageError("stored settings " + file_.string() + ": " + what + ": " + detail);
}

bool StoredSettings::HasKey(const std::string& key) const {
    Statement statement(*this, "SELECT 1 FROM settings WHERE key = ?1");
    statement.Bind(1, key);
    return statement.Step();
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    Statement statement(*this, "SELECT value FROM settings WHERE key = ?1");
    statement.Bind(1, key);
    if (!statement.Step() || statement.ColumnType(0) != SQLITE_TEXT) return defaultValue;
    return statement.ColumnText(0);
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) const {
    Statement statement(*this, "SELECT value FROM settings WHERE key = ?1");
    statement.Bind(1, key);
    if (!statement.Step() || statement.ColumnType(0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = statement.ColumnInt(0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
    Statement statement(*this,
                        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    statement.Bind(1, key).Bind(2, value).Step();
}

void StoredSettings::SetInt(const std::string& key, int value) {
    Statement statement(*this,
                        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    statement.Bind(1, key).Bind(2, static_cast<sqlite3_int64>(value)).Step();
}

void StoredSettings::DeleteKey(const std::string& key) {
    Statement statement(*this, "DELETE FROM settings WHERE key = ?1");
    statement.Bind(1, key).Step();
}

void StoredSettings::DeleteAll() { Execute("DELETE FROM settings"); }

StoredSettings& StoredSettings::Open(const std::filesystem::path& dataDir) {
    Install(std::make_unique<StoredSettings>(dataDir));
    return *Current();
}

StoredSettings& StoredSettings::Instance() {
    if (!Current()) throw StorageError("the stored settings have not been opened");
    return *Current();
}

bool StoredSettings::HasInstance() { return Current() != nullptr; }

std::unique_ptr<StoredSettings> StoredSettings::Install(std::unique_ptr<StoredSettings> settings) {
    return std::exchange(Current(), std::move(settings));
}

}  // namespace engine
