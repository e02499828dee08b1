/*
 * Records each change in memory first and then tries to commit it. Write and DeleteAll fill
 * pending_ and pendingDeleteAll_, Flush reopens the file if needed, and Commit applies everything
 * in one transaction and moves it into known_. Lookup goes from newest to oldest: pending_, the
 * pending clear, known_, then the file. Opening runs through OpenOrRecover, TryOpen and Damage,
 * where a returned text means a damaged file to set aside, while a StorageError leaves the file in
 * place.
 */
#include "engine/storage/StoredSettings.h"

#include <sqlite3.h>

#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Overloaded.h"

namespace engine {
namespace {

// The one pointer behind Open, Instance, HasInstance and Install, built on first use.
std::unique_ptr<StoredSettings>& Current() {
    static std::unique_ptr<StoredSettings> current;
    return current;
}

bool IsDamage(int code) {
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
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
    // A failed prepare leaves statement_ null, so nothing leaks although the destructor does not
    // run after the throw.
    Statement(const StoredSettings& owner, const char* sql) : owner_(owner) {
        if (sqlite3_prepare_v2(owner.db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw owner.Failure("cannot prepare a statement");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter indexes start at 1, as in ?1, while the column numbers below start at 0.
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone by the
        // time Step runs.
        Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, const Value& value) {
        std::visit(Overloaded{
                       [&](std::monostate) { Check(sqlite3_bind_null(statement_, index)); },
                       [&](const std::string& text) { Bind(index, text); },
                       [&](int64_t number) { Check(sqlite3_bind_int64(statement_, index, number)); },
                       [&](double number) { Check(sqlite3_bind_double(statement_, index, number)); },
                       [&](const Blob& blob) {
                           // A zero-length zeroblob is stored as an empty blob, which stays
                           // distinct from NULL when read back.
                           Check(blob.bytes.empty()
                                     ? sqlite3_bind_zeroblob(statement_, index, 0)
                                     : sqlite3_bind_blob(statement_, index, blob.bytes.data(),
                                                         static_cast<int>(blob.bytes.size()), SQLITE_TRANSIENT));
                       },
                   },
                   value);
        return *this;
    }
    // True when a row is available.
    bool Step() {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        throw owner_.Failure("statement failed");
    }
    sqlite3_int64 ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string ColumnText(int column) const {
        // The text is fetched before its length, because this call may convert the value and the
        // byte count must be that of the converted text. Using the length keeps embedded zero
        // bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    Value ColumnValue(int column) const {
        // The type is asked for before the value, since it is undefined once an accessor has
        // converted the column.
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER: return int64_t{sqlite3_column_int64(statement_, column)};
        case SQLITE_FLOAT: return sqlite3_column_double(statement_, column);
        case SQLITE_TEXT: return ColumnText(column);
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
            const int size = sqlite3_column_bytes(statement_, column);
            // SQLite gives a null pointer for an empty blob; it becomes an empty Blob here, not a
            // monostate.
            return Blob{bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string()};
        }
        default: return std::monostate{};
        }
    }

private:
    void Check(int code) const {
        if (code != SQLITE_OK) throw owner_.Failure("cannot bind a parameter");
    }

    // Supplies the connection and the error texts, so it must outlive the statement.
    const StoredSettings& owner_;
    sqlite3_stmt* statement_ = nullptr;
};

StoredSettings::StoredSettings(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        // db_ stays null and the store runs on memory; a later Flush tries to open the file again.
        Report("cannot create the data folder " + dataDir.string() + ": " + ec.message());
        return;
    }
    OpenOrRecover();
}

StoredSettings::~StoredSettings() { CloseDatabase(); }

// Opens the file, setting a damaged one aside first; false (with the problem reported) when no file is usable.
bool StoredSettings::OpenOrRecover() {
    try {
        const std::string damage = TryOpen();
        if (damage.empty()) return true;
        SetAside(damage);
        // Recovery is tried once: damage in the fresh file becomes an error, not another rename.
        const std::string again = TryOpen();
        if (again.empty()) return true;
        throw StorageError("stored settings " + file_.string() + ": fresh store is unusable: " + again);
    } catch (const StorageError& error) {
        // Leaves db_ null, which turns Readable() false and makes the next Flush with pending
        // changes try again.
        CloseDatabase();
        Report(error.what());
        return false;
    }
}

// Opens the file and sets it up; returns why the file is damaged, or an empty text when it is usable.
// Throws StorageError when the file cannot be used for another reason (locked, no permission, ...).
std::string StoredSettings::TryOpen() {
    std::error_code ec;
    // Reported as damage so that a folder is renamed aside too; SQLite would only say that it
    // cannot open it, which does not count as damage.
    if (std::filesystem::is_directory(file_, ec)) return "it is a folder, not a file";
    const int opened = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // Built before closing, because Failure takes its text from the connection, which usually
        // exists even after a failed open.
        StorageError error = Failure("cannot open");
        CloseDatabase();
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Set before the first query, so that the checks below wait for a lock too.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        const std::string damage = Damage();
        if (!damage.empty()) {
            CloseDatabase();
            return damage;
        }
    } catch (const StorageError&) {
        // Code and message belong to the connection, so both are copied before it closes.
        const bool damaged = IsDamage(sqlite3_errcode(db_));
        std::string reason = sqlite3_errmsg(db_);
        CloseDatabase();
        // A locked or unreadable file is not damage: the rethrow keeps OpenOrRecover from renaming
        // it.
        if (!damaged) throw;
        return reason;
    }
    return {};
}

// Checks the file and prepares it for use; returns what is damaged, or an empty text.
std::string StoredSettings::Damage() {
    // Both checks come before the first statement that may write, so a file they refuse is set
    // aside without changes from here.
    const std::string verdict = QuickCheck();
    if (verdict != "ok") return "quick_check reports: " + verdict;
    const std::string schema = SchemaProblem();
    if (!schema.empty()) return schema;
    try {
        Execute("PRAGMA journal_mode=WAL");
    } catch (const StorageError&) {
        // A file that cannot be written keeps its journal mode and stays readable.
        if (IsDamage(sqlite3_errcode(db_))) throw;
    }
    // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits in a
    // power cut.
    Execute("PRAGMA synchronous=FULL");
    // IF NOT EXISTS accepts a table of any shape, which is why SchemaProblem has to run first.
    Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)");
    return {};
}

std::string StoredSettings::QuickCheck() const {
    Statement check(*this, "PRAGMA quick_check");
    // Only the first row is read: "ok" for a sound file, otherwise the first problem found.
    return check.Step() ? check.ColumnText(0) : std::string("no answer");
}

// A "settings" object that is no table of (key primary key, value) cannot hold the store.
std::string StoredSettings::SchemaProblem() const {
    // SQLite matches table names without regard to case, so a table called Settings would be the
    // one the queries here use.
    Statement kind(*this, "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE");
    // No such object yet, as in a new file; Damage then creates the table.
    if (!kind.Step()) return {};
    const std::string type = kind.ColumnText(0);
    if (type != "table") return "\"settings\" is a " + type + ", not a table";
    Statement columns(*this, "PRAGMA table_info(settings)");
    std::string names;
    bool keyIsPrimary = false;
    while (columns.Step()) {
        const std::string name = columns.ColumnText(1);
        names += (names.empty() ? "" : ", ") + name;
        // Column 1 of table_info is the name and column 5 the place in the primary key, counted
        // from 1, with 0 for a column outside it. The upsert in Commit names key as its conflict
        // target and depends on this.
        if (name == "key" && columns.ColumnInt(5) == 1) keyIsPrimary = true;
    }
    // Columns are listed in table order, so a table declared as (value, key) is refused as well.
    if (names != "key, value" || !keyIsPrimary)
        return "the settings table has the columns (" + names + ") instead of (key primary key, value)";
    return {};
}

// The connection must be closed by now, which TryOpen sees to before it returns a damage text.
void StoredSettings::SetAside(const std::string& reason) {
    std::filesystem::path backup;
    // Takes the first free number, so earlier backups are kept: with settings.db.damaged-1
    // present, the file becomes settings.db.damaged-2.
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
    // A -wal file left behind would sit beside the fresh database under its name. Moved along, it
    // still pairs with the backup, as settings.db.damaged-1-wal.
    for (const char* suffix : kCompanionSuffixes) {
        const auto companion = WithSuffix(file_, suffix);
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, WithSuffix(backup, suffix), ec);
    }
    setAside_.push_back(backup);
    Log::Error("Stored settings file " + file_.string() + " is damaged (" + reason + "); moved it to " +
               backup.string() + " and started a fresh store");
}

void StoredSettings::CloseDatabase() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    // known_ mirrors the open file and must not outlive the connection. pending_ is kept, because
    // those changes are still owed to the next file opened.
    known_.clear();
}

void StoredSettings::Execute(const char* sql) const {
    Statement statement(*this, sql);
    while (statement.Step()) {
    }
}

StorageError StoredSettings::Failure(const std::string& what) const {
    // SQLite leaves the handle null only when it cannot allocate the connection.
    const char* detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    return StorageError("stored settings " + file_.string() + ": " + what + ": " + detail);
}

void StoredSettings::Report(const std::string& problem) {
    // Logged only when the text changes, so a store that fails the same way at every write adds
    // one line, not one per write.
    if (problem != problem_) Log::Error("progress is not being saved: " + problem);
    problem_ = problem;
}

// All changes kept in memory go to the file in one transaction: all of them or none.
void StoredSettings::Commit() {
    // IMMEDIATE takes the write lock at once, so a busy file fails here, before there is a
    // transaction to roll back.
    Execute("BEGIN IMMEDIATE");
    try {
        // Has to run first: DeleteAll empties pending_, so whatever is in it now was written after
        // the clear.
        if (pendingDeleteAll_) Execute("DELETE FROM settings");
        for (const auto& [key, change] : pending_) {
            if (change) {
                Statement upsert(*this,
                                 "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
                upsert.Bind(1, key).Bind(2, *change).Step();
            } else {
                Statement remove(*this, "DELETE FROM settings WHERE key = ?1");
                remove.Bind(1, key).Step();
            }
        }
        Execute("COMMIT");
    } catch (const StorageError&) {
        // Calls sqlite3_exec directly and ignores its result, so a failing rollback cannot replace
        // the error being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Memory follows only after COMMIT succeeded; on failure pending_ is untouched and goes out
    // with the next Flush.
    if (pendingDeleteAll_) known_.clear();
    // A removed key stays in known_ as nullopt, so asking for it again costs no query.
    for (auto& [key, change] : pending_) known_.insert_or_assign(key, std::move(change));
    pending_.clear();
    pendingDeleteAll_ = false;
}

bool StoredSettings::Flush() {
    if (pending_.empty() && !pendingDeleteAll_) return true;
    // Each flush with pending changes retries the opening, which is how the store returns to the
    // file after a passing failure.
    if (db_ == nullptr && !OpenOrRecover()) return false;
    try {
        Commit();
    } catch (const StorageError& error) {
        Report(error.what());
        return false;
    }
    if (!problem_.empty()) Log::Debug("Stored settings are written again: " + file_.string());
    problem_.clear();
    return true;
}

// The change takes effect even if Flush fails, because Lookup finds it in pending_. Two writes of
// one key before a commit leave only the last.
void StoredSettings::Write(const std::string& key, Change change) {
    known_.erase(key);
    pending_[key] = std::move(change);
    Flush();
}

std::optional<StoredSettings::Value> StoredSettings::ReadStored(const std::string& key) const {
    if (db_ == nullptr) return std::nullopt;
    if (auto known = known_.find(key); known != known_.end()) return known->second;
    try {
        Statement statement(*this, "SELECT value FROM settings WHERE key = ?1");
        statement.Bind(1, key);
        // Stays nullopt when there is no row. A stored NULL becomes a value holding monostate, so
        // HasKey is true for it.
        Change value;
        if (statement.Step()) value = statement.ColumnValue(0);
        // A missing key is remembered too, but a failed read is not, so the next call queries
        // again.
        known_.emplace(key, value);
        return value;
    } catch (const StorageError& error) {
        Log::Error(std::string("Stored setting \"") + key + "\" cannot be read: " + error.what());
        return std::nullopt;
    }
}

std::optional<StoredSettings::Value> StoredSettings::Lookup(const std::string& key) const {
    // For a pending removal this returns nullopt, hiding the value still in the file.
    if (auto change = pending_.find(key); change != pending_.end()) return change->second;
    // The rows are still in the file until the clear is committed, so they must not be read.
    if (pendingDeleteAll_) return std::nullopt;
    return ReadStored(key);
}

bool StoredSettings::HasKey(const std::string& key) const { return Lookup(key).has_value(); }

std::vector<std::string> StoredSettings::Keys() const {
    std::set<std::string> keys;
    if (db_ != nullptr && !pendingDeleteAll_) {
        try {
            Statement statement(*this, "SELECT key FROM settings");
            while (statement.Step()) keys.insert(statement.ColumnText(0));
        } catch (const StorageError& error) {
            Log::Error(std::string("The stored settings cannot be listed: ") + error.what());
        }
    }
    // Lays the uncommitted changes over the stored keys: with a and b in the file, b removed and c
    // set, the result is a, c.
    for (const auto& [key, change] : pending_) {
        if (change) keys.insert(key);
        else keys.erase(key);
    }
    return {keys.begin(), keys.end()};
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto value = Lookup(key);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : defaultValue;
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) const {
    const auto value = Lookup(key);
    const auto* number = value ? std::get_if<int64_t>(&*value) : nullptr;
    // SetValue can store 64-bit numbers: 3000000000 does not fit a 32-bit int and gives the
    // default instead of a wrapped value.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*number);
}

std::optional<StoredSettings::Value> StoredSettings::GetValue(const std::string& key) const { return Lookup(key); }

void StoredSettings::SetString(const std::string& key, const std::string& value) { Write(key, Value{value}); }
void StoredSettings::SetInt(const std::string& key, int value) { Write(key, Value{int64_t{value}}); }
void StoredSettings::SetValue(const std::string& key, const Value& value) { Write(key, value); }
void StoredSettings::DeleteKey(const std::string& key) { Write(key, std::nullopt); }

void StoredSettings::DeleteAll() {
    // The clear covers these changes as well, and Commit would otherwise write them back after it.
    pending_.clear();
    pendingDeleteAll_ = true;
    Flush();
}

StoredSettings& StoredSettings::Open(const std::filesystem::path& dataDir) {
    // The store returned by Install is dropped here, so references to the previous store end with
    // this call.
    Install(std::make_unique<StoredSettings>(dataDir));
    return *Current();
}

StoredSettings& StoredSettings::Instance() {
    if (!Current()) throw StorageError("the stored settings have not been opened");
    return *Current();
}

bool StoredSettings::HasInstance() { return Current() != nullptr; }

std::unique_ptr<StoredSettings> StoredSettings::Install(std::unique_ptr<StoredSettings> settings) {
    // The caller owns the old store: it can install it again later, or let it go and thereby close
    // its file.
    return std::exchange(Current(), std::move(settings));
}

}  // namespace engine
