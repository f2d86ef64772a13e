#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/ChildOrder.h"

namespace engine::db {

/// A failure of the storage under a tree store. A retryable one (a conflict with another writer) may succeed when
/// the whole transaction runs again.
class DbStoreError : public std::runtime_error {
public:
    /// An error with its text; retryable when running the transaction again may help.
    explicit DbStoreError(const std::string& what, bool retryable = false)
        : std::runtime_error(what), retryable_(retryable) {}
    /// Whether running the transaction again may help.
    [[nodiscard]] bool Retryable() const { return retryable_; }

private:
    bool retryable_;
};

/// One stored row: the path of a node ("a/b", "" for the root) and its value as JSON text.
struct StoredRow {
    std::string path;
    std::string value;
};

/// The SQL table under a JsonTreeStore: rows of (path, parent path, JSON text, sort key), where no row lies
/// below another. Every call but Begin is made inside a transaction; failures throw DbStoreError. Rows with the
/// same parent sort by (sort key, path) for ChildrenByIndex. Not thread-safe: one user at a time.
class RowStore {
public:
    virtual ~RowStore() = default;

    /// Creates the tables when they are missing.
    virtual void CreateSchema() = 0;
    /// Starts a transaction (a write transaction takes the store's write lock at once).
    virtual void Begin(bool write) = 0;
    /// Makes the transaction's changes durable.
    virtual void Commit() = 0;
    /// Drops the transaction's changes; never throws.
    virtual void Rollback() noexcept = 0;
    /// Marks the point inside the transaction that RollbackToSavepoint returns to (one at a time).
    virtual void Savepoint() = 0;
    /// Keeps what was done since Savepoint, as part of the transaction.
    virtual void ReleaseSavepoint() = 0;
    /// Drops what was done since Savepoint, keeping the rest of the transaction.
    virtual void RollbackToSavepoint() = 0;

    /// The value of the row at path.
    [[nodiscard]] virtual std::optional<std::string> Get(const std::string& path) = 0;
    /// The row at path and every row below it, by ascending path.
    [[nodiscard]] virtual std::vector<StoredRow> ListUnder(const std::string& path) = 0;
    /// Inserts or replaces the row at path.
    virtual void Put(const std::string& path, const std::string& parent, const std::string& value,
                     const SortKey& key) = 0;
    /// Removes the row at path; whether there was one.
    virtual bool Delete(const std::string& path) = 0;
    /// Removes the row at path and every row below it; the paths removed.
    virtual std::vector<std::string> DeleteUnder(const std::string& path) = 0;
    /// The first limit rows whose parent is parent, by (sort key, path).
    [[nodiscard]] virtual std::vector<StoredRow> ChildrenByIndex(const std::string& parent, int64_t limit) = 0;
    /// The first limit rows whose parent is parent, ordered by the value at child inside each row (the same order
    /// as SortKeyOf, computed by the database from the JSON text), then path.
    [[nodiscard]] virtual std::vector<StoredRow> ChildrenByChild(const std::string& parent, const DbPath& child,
                                                                 int64_t limit) = 0;
    /// A bookkeeping value of the store.
    [[nodiscard]] virtual std::optional<std::string> GetMeta(const std::string& key) = 0;
    /// Sets a bookkeeping value.
    virtual void SetMeta(const std::string& key, const std::string& value) = 0;
};

}  // namespace engine::db
