#pragma once

#include <memory>
#include <string>

#include "db/RowStore.h"

namespace levelshare {

struct PostgresSession;

/// Rows of a JSON tree in a PostgreSQL table, so that several server processes can share one database. Write
/// transactions run at READ COMMITTED and lock what they touch (a transaction-scoped advisory lock per row path:
/// exclusive on a row read or written, shared on the rows above it), so a row a write read cannot change before it
/// commits, and a new row two writers claim at once is claimed by one of them first. Rows read in a write are kept
/// for the rest of it and its changes are sent together at commit, so a write costs a round trip per row it looks up;
/// savepoints stay on this side until a statement needs the database. A deadlock between writers is reported as
/// retryable, and so is a lost connection, opened anew at the next transaction. One connection, used by one thread
/// at a time.
class PostgresRowStore final : public engine::db::RowStore {
public:
    /// Connects to the database named by a libpq connection string or postgresql:// URL. Throws DbStoreError.
    explicit PostgresRowStore(std::string connection);
    ~PostgresRowStore() override;
    PostgresRowStore(const PostgresRowStore&) = delete;
    PostgresRowStore& operator=(const PostgresRowStore&) = delete;

    void CreateSchema() override;
    void Begin(bool write) override;
    void BeginLoose() override;
    void Commit() override;
    void Rollback() noexcept override;
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() override;
    [[nodiscard]] std::optional<std::string> Get(const std::string& path) override;
    [[nodiscard]] std::optional<engine::db::StoredRow> GetHolder(const std::vector<std::string>& paths) override;
    void Prefetch(const std::vector<std::vector<std::string>>& holders) override;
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
    template <class Fn>
    auto Guarded(Fn&& fn);
    void Connect();
    /// In a write: the locks asked for and not yet sent, as a statement ("" for none).
    void LockRow(const std::string& path, bool exclusive);
    /// Sends what the write kept on this side (locks, the savepoint, changes), so a statement can follow.
    void Flush();
    /// Looks up the rows at paths not known yet in a write, with the locks waiting to be sent.
    void Fetch(const std::vector<std::string>& paths);

    std::string connection_;
    std::unique_ptr<PostgresSession> session_;  // the libpq connection and its open transaction
};

}  // namespace levelshare
