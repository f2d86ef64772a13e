#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Settings kept in a SQLite file: every write is committed before the setter returns, reads come from a cache.
/// Not thread-safe by design: the game touches settings from the main thread only.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens or creates the store at path (parent folders are created; ":memory:" keeps it in memory).
    /// A file that is not a usable database is moved to "<path>.damaged-<unix time>" and a fresh one is started.
    explicit SqliteSettingsStore(std::filesystem::path path);
    /// Closes the file; every successful write is already on disk.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore(SqliteSettingsStore&&) = delete;
    SqliteSettingsStore& operator=(SqliteSettingsStore&&) = delete;

    /// Whether the key exists.
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    /// The int under key, or defaultValue.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    /// Saves an int; on failure it stays readable this run, LastError() says why and false is returned.
    bool SetInt(std::string_view key, int value) override;
    /// The string under key, or defaultValue.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    /// Saves a string; on failure it stays readable this run, LastError() says why and false is returned.
    bool SetString(std::string_view key, std::string_view value) override;
    /// Removes the key from the file and the cache; false if the file could not be updated.
    bool DeleteKey(std::string_view key) override;
    /// All keys in ascending order.
    [[nodiscard]] std::vector<std::string> Keys() const override;
    /// Every entry in ascending key order.
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;

    /// The most recent problem (open, recovery or write), or empty if there was none.
    [[nodiscard]] std::string LastError() const;
    /// Whether a damaged file was moved aside at open.
    [[nodiscard]] bool Recovered() const;
    /// Where the damaged file was moved, or empty if nothing was moved.
    [[nodiscard]] const std::filesystem::path& DamagedCopyPath() const;
    /// Whether a database is open; when false, values live only in memory and every write returns false.
    [[nodiscard]] bool IsPersistent() const;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
    using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenOutcome { Open, Damaged, Unavailable };

    [[nodiscard]] OpenOutcome OpenDatabase();
    [[nodiscard]] OpenOutcome Fail(int code, std::string_view step);
    [[nodiscard]] bool Exec(const char* sql, std::string_view step, OpenOutcome& outcome);
    [[nodiscard]] StatementPtr Prepare(const char* sql, std::string_view step, OpenOutcome& outcome);
    [[nodiscard]] bool LoadCache(OpenOutcome& outcome);
    void CloseDatabase();
    [[nodiscard]] bool MoveDamagedFileAside();
    [[nodiscard]] bool Upsert(std::string_view key, int kind, int intValue, std::string_view stringValue);
    [[nodiscard]] bool Finish(sqlite3_stmt* statement, int bindCode, std::string_view action, std::string_view key);
    void NoteSaved(std::string_view key, bool saved);
    [[nodiscard]] bool IsUnsaved(std::string_view key) const;

    std::filesystem::path path_;
    DatabasePtr db_;  // declared before the statements so it is closed after them
    StatementPtr upsert_;
    StatementPtr erase_;
    MemorySettingsStore cache_;
    // Keys whose value in the cache differs from the file because a write failed; they are retried on next set.
    std::set<std::string, std::less<>> unsavedKeys_;
    std::string lastError_;
    std::string unavailableReason_;
    std::filesystem::path damagedCopyPath_;
    bool recovered_ = false;
};

}  // namespace engine
