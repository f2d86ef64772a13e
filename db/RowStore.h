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

/// A lock another writer holds, which this transaction may not wait for: it already holds locks of earlier writes
/// that the other may be waiting for. The writes before the current savepoint may still be committed, and the
/// current one made again in a transaction of its own, which may wait.
class DbBusyError : public DbStoreError {
public:
    explicit DbBusyError(const std::string& what) : DbStoreError(what, true) {}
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
    /// Starts a transaction. A write transaction keeps other writers from what it reads and writes: at once from
    /// the whole store, or row by row as it goes (see GetHolder).
    virtual void Begin(bool write) = 0;
    /// Starts a read transaction whose reads may each see the store as it is at that read rather than one snapshot
    /// (reads that are compared again before anything is made of them). By default, Begin(false).
    virtual void BeginLoose() { Begin(false); }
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

    /// The value of the row at path (in a write transaction, kept from other writers until it ends).
    [[nodiscard]] virtual std::optional<std::string> Get(const std::string& path) = 0;
    /// The row at the first of paths that has one, where paths are a path and then the paths above it, nearest
    /// first (rows never nest, so at most one of them has a row). In a write transaction the row at the first path
    /// is kept from other writers until the transaction ends, and the ones above it from writers of those rows:
    /// what the transaction read stays true until it commits. By default, one Get after another.
    [[nodiscard]] virtual std::optional<StoredRow> GetHolder(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            if (auto value = Get(path)) return StoredRow{path, std::move(*value)};
        }
        return std::nullopt;
    }
    /// Tells a write transaction the GetHolder calls it is about to make, so that a store that locks rows one by one
    /// may lock them all at once, in one order, and look them up together. By default, nothing.
    virtual void Prefetch(const std::vector<std::vector<std::string>>& holders) { static_cast<void>(holders); }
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
