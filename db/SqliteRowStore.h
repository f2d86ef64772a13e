#pragma once

#include <filesystem>
#include <memory>

#include "db/RowStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::db {

/// Rows of a JSON tree in a SQLite file (WAL journal, every commit synced). Several processes may share the
/// file: writers wait up to the busy timeout for each other. One connection, used by one thread at a time.
class SqliteRowStore final : public RowStore {
public:
    /// Opens or creates the file (parent folders are created; ":memory:" keeps it in memory). Throws
    /// DbStoreError when it cannot be opened as a database.
    explicit SqliteRowStore(const std::filesystem::path& path);
    ~SqliteRowStore() override;
    SqliteRowStore(const SqliteRowStore&) = delete;
    SqliteRowStore& operator=(const SqliteRowStore&) = delete;

    void CreateSchema() override;
    void Begin(bool write) override;
    void Commit() override;
    void Rollback() noexcept override;
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() override;
    [[nodiscard]] std::optional<std::string> Get(const std::string& path) override;
    [[nodiscard]] std::vector<StoredRow> ListUnder(const std::string& path) override;
    void Put(const std::string& path, const std::string& parent, const std::string& value, const SortKey& key) override;
    bool Delete(const std::string& path) override;
    std::vector<std::string> DeleteUnder(const std::string& path) override;
    [[nodiscard]] std::vector<StoredRow> ChildrenByIndex(const std::string& parent, int64_t limit) override;
    [[nodiscard]] std::vector<StoredRow> ChildrenByChild(const std::string& parent, const DbPath& child,
                                                         int64_t limit) override;
    [[nodiscard]] std::optional<std::string> GetMeta(const std::string& key) override;
    void SetMeta(const std::string& key, const std::string& value) override;

private:
    class Statement;

    void Exec(const char* sql);
    [[noreturn]] void Throw(int code, const std::string& step) const;

    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
};

}  // namespace engine::db
