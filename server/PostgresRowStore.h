#pragma once

#include <memory>
#include <string>

#include "db/RowStore.h"

namespace levelshare {

/// Rows of a JSON tree in a PostgreSQL table, so that several server processes can share one database. Write
/// transactions are SERIALIZABLE: a conflict with another process is reported as retryable and the tree store
/// runs the transaction again. A lost connection is opened anew at the next transaction. One connection, used
/// by one thread at a time.
class PostgresRowStore final : public engine::db::RowStore {
public:
    /// Connects to the database named by a libpq connection string or postgresql:// URL. Throws DbStoreError.
    explicit PostgresRowStore(std::string connection);
    ~PostgresRowStore() override;
    PostgresRowStore(const PostgresRowStore&) = delete;
    PostgresRowStore& operator=(const PostgresRowStore&) = delete;

    void CreateSchema() override;
    void Begin(bool write) override;
    void Commit() override;
    void Rollback() noexcept override;
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() override;
    [[nodiscard]] std::optional<std::string> Get(const std::string& path) override;
    [[nodiscard]] std::vector<engine::db::StoredRow> ListUnder(const std::string& path) override;
    void Put(const std::string& path, const std::string& parent, const std::string& value,
             const engine::db::SortKey& key) override;
    bool Delete(const std::string& path) override;
    std::vector<std::string> DeleteUnder(const std::string& path) override;
    [[nodiscard]] std::vector<engine::db::StoredRow> ChildrenByIndex(const std::string& parent, int64_t limit) override;
    [[nodiscard]] std::vector<engine::db::StoredRow> ChildrenByChild(const std::string& parent,
                                                                     const engine::db::DbPath& child,
                                                                     int64_t limit) override;
    [[nodiscard]] std::optional<std::string> GetMeta(const std::string& key) override;
    void SetMeta(const std::string& key, const std::string& value) override;

private:
    struct Session;  // the libpq connection and its open transaction

    template <class Fn>
    auto Guarded(Fn&& fn);
    void Connect();

    std::string connection_;
    std::unique_ptr<Session> session_;
};

}  // namespace levelshare
