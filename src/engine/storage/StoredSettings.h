#pragma once
// The persistent key-value store of strings and integers ("stored settings"), kept in one SQLite file
// in the data folder. Every change is its own committed transaction, synced to disk before it returns.
//
// Storage trouble never stops the caller: a file that cannot be opened or written (locked, read-only,
// disk full) leaves the store running on memory. A change that cannot be committed is kept, read back
// from memory and committed together with the next change; Problem() says why storing fails meanwhile.
// A damaged file (not a database, broken pages, a folder, a "settings" view or table of other columns)
// is renamed aside to settings.db.damaged-<n> and replaced by a fresh store.
//
// Reads go to the file once per key: the answer is kept in memory and replaced by every change of that
// key, so reading a setting every frame costs no query. The store is the only writer of its file while
// it is open (the data folder is locked to one game).
//
// The app opens the process-wide store once with StoredSettings::Open(dataDir); game code then reaches it
// through StoredSettings::Instance(). Tests open their own store in a temporary folder and Install it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/StorageError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
public:
    static constexpr const char* kFileName = "settings.db";
    // How long one statement waits for another connection's lock before it gives up.
    static constexpr int kBusyTimeoutMs = 250;

    // A stored value of any kind SQLite holds, kept byte for byte.
    struct Blob {
        std::string bytes;
        bool operator==(const Blob&) const = default;
    };
    using Value = std::variant<std::monostate, std::string, int64_t, double, Blob>;

    // Opens (or creates) <dataDir>/settings.db; never throws for a file it cannot use (see above).
    explicit StoredSettings(const std::filesystem::path& dataDir);
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    bool HasKey(const std::string& key) const;
    // A missing key, or a key holding the other kind of value, gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // The value under key as stored, of whatever kind; nullopt when the key is missing.
    std::optional<Value> GetValue(const std::string& key) const;
    // Every key there is, stored or kept in memory, in key order.
    std::vector<std::string> Keys() const;

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetValue(const std::string& key, const Value& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the changes kept in memory; true when nothing is left uncommitted.
    bool Flush();
    // Why the last change could not be stored; empty while storing works.
    const std::string& Problem() const { return problem_; }
    // True when the stored values could be read from the file (false: the store runs on memory alone).
    bool Readable() const { return db_ != nullptr; }
    // The files set aside as damaged by this store, oldest first.
    const std::vector<std::filesystem::path>& SetAsideFiles() const { return setAside_; }

    const std::filesystem::path& FilePath() const { return file_; }

    // The process-wide store. Instance() throws StorageError when none is installed.
    static StoredSettings& Open(const std::filesystem::path& dataDir);
    static StoredSettings& Instance();
    static bool HasInstance();
    // Replaces the process-wide store (nullptr removes it) and returns the previous one.
    static std::unique_ptr<StoredSettings> Install(std::unique_ptr<StoredSettings> settings);

private:
    class Statement;
    // A change not yet committed: a value, or nullopt for a removed key.
    using Change = std::optional<Value>;

    bool OpenOrRecover();
    std::string TryOpen();
    std::string Damage();
    std::string QuickCheck() const;
    std::string SchemaProblem() const;
    void SetAside(const std::string& reason);
    void CloseDatabase();
    void Execute(const char* sql) const;
    void Commit();
    void Write(const std::string& key, Change change);
    std::optional<Value> Lookup(const std::string& key) const;
    std::optional<Value> ReadStored(const std::string& key) const;
    void Report(const std::string& problem);
    StorageError Failure(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Change> pending_;
    // What the file holds for the keys read or written since it was opened (nullopt: no such key).
    mutable std::map<std::string, Change, std::less<>> known_;
    bool pendingDeleteAll_ = false;
    std::string problem_;
    std::vector<std::filesystem::path> setAside_;
};

}  // namespace engine
