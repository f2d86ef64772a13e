#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/data/MemorySettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One SQLite file holding the settings table: opened only when it is a regular file (or missing), read whole,
/// and written a group of keys per transaction. SqliteSettingsStore decides what to do when this fails.
class SqliteSettingsFile {
public:
    /// How an operation on the file ended.
    enum class Outcome {
        Done,     ///< it worked
        Damaged,  ///< the file is not a usable settings database (not a database, corrupt, a foreign table)
        Failed,   ///< it could not be done now (busy, full, read-only, no access, not a regular file...)
    };

    /// Where the file is (":memory:" keeps it in memory). Nothing is opened yet.
    explicit SqliteSettingsFile(std::filesystem::path path);
    ~SqliteSettingsFile();
    SqliteSettingsFile(const SqliteSettingsFile&) = delete;
    SqliteSettingsFile& operator=(const SqliteSettingsFile&) = delete;

    /// Opens the file, creating it and its folders when missing, and reads every row into rows. Rows read
    /// before a failure stay in rows. On any failure the file is closed again and Error() says why.
    [[nodiscard]] Outcome Open(MemorySettingsStore& rows);
    /// Writes, in one transaction, each key's state in values: its value, or its removal when values lacks it.
    [[nodiscard]] Outcome Write(const MemorySettingsStore& values, const std::set<std::string, std::less<>>& keys);
    /// Closes the file (every finished write is already on the device).
    void Close();
    /// Moves the closed file, and any journal it left, to "<path>.damaged-<unix time>"; false if it could not.
    [[nodiscard]] bool MoveAside();

    /// Whether the file is open.
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
    /// Where the file is.
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// Where MoveAside() put the file last, or empty.
    [[nodiscard]] const std::filesystem::path& DamagedCopyPath() const { return damagedCopyPath_; }
    /// The value of a PRAGMA on the open file, e.g. "synchronous" (how hard a commit syncs), or empty.
    [[nodiscard]] std::string ReadPragma(std::string_view name) const;
    /// Why the last operation failed.
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
    using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    [[nodiscard]] bool IsInMemory() const;
    [[nodiscard]] Outcome CheckKind();
    [[nodiscard]] Outcome Connect();
    [[nodiscard]] Outcome CheckTable();
    [[nodiscard]] Outcome ReadRows(MemorySettingsStore& rows);
    [[nodiscard]] Outcome CheckIntegrity();
    [[nodiscard]] Outcome Exec(const char* sql, std::string_view step);
    [[nodiscard]] Outcome Prepare(const char* sql, std::string_view step, StatementPtr& statement);
    [[nodiscard]] Outcome WriteKey(const MemorySettingsStore& values, std::string_view key);
    [[nodiscard]] Outcome Fail(int code, std::string_view step);
    void RollBack();

    std::filesystem::path path_;
    DatabasePtr db_;  // declared before the statements so it is closed after them
    StatementPtr upsert_;
    StatementPtr erase_;
    std::filesystem::path damagedCopyPath_;
    std::string error_;
};

}  // namespace engine
