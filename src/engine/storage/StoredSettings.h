#pragma once
// The persistent key-value store of strings and integers ("stored settings"), kept in one SQLite file
// in the data folder. Every change is its own committed transaction, synced to disk before it returns.
//
// The app opens the process-wide store once with StoredSettings::Open(dataDir); game code then reaches it
// through StoredSettings::Instance(). Tests open their own store in a temporary folder and Install it.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/StorageError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
public:
    static constexpr const char* kFileName = "settings.db";

    // Opens (or creates) <dataDir>/settings.db. A damaged file is reported, renamed aside to
    // settings.db.damaged-<n> and replaced by a fresh store. Throws StorageError if no store can be opened.
    explicit StoredSettings(const std::filesystem::path& dataDir);
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    bool HasKey(const std::string& key) const;
    // A missing key, or a key holding the other kind of value, gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Writes throw StorageError when the change could not be committed.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& FilePath() const { return file_; }

    // The process-wide store. Instance() throws StorageError when none is installed.
    static StoredSettings& Open(const std::filesystem::path& dataDir);
    static StoredSettings& Instance();
    static bool HasInstance();
    // Replaces the process-wide store (nullptr removes it) and returns the previous one.
    static std::unique_ptr<StoredSettings> Install(std::unique_ptr<StoredSettings> settings);

private:
    class Statement;

    void OpenOrRecover();
    std::string TryOpen();
    std::string QuickCheck() const;
    void SetAside(const std::string& reason);
    void CloseDatabase();
    void Execute(const char* sql) const;
    StorageError Failure(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
