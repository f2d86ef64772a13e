#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/DbValue.h"
#include "db/RowStore.h"
#include "db/TextRows.h"

namespace engine::db {

/// A write refused by the store's row check; nothing of it was stored.
class DbRefusedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value to write at one path (null deletes).
struct PathValue {
    DbPath path;
    DbJson value;
};

/// A JSON tree kept in SQL rows. Every node at depth kRowDepth is one row holding its whole subtree, and a
/// non-object value higher up is a row of its own; objects above that depth exist only through their children.
/// So a level under "custom-levels/<key>" is read and written as one row, and the children of
/// "custom-levels" can be ordered and limited by the database itself, through an index on one configured child.
/// Every store over one database must index the same child. Not thread-safe: one user at a time (the embedded
/// client's worker, or one request of the server).
class JsonTreeStore {
public:
    /// Depth of the rows that hold whole subtrees.
    static constexpr std::size_t kRowDepth = 2;

    /// Asked before commit about every row a write changed: its path and its new value (nullptr when the row was
    /// removed). An error text refuses the whole write.
    using RowCheck = std::function<std::optional<std::string>(const DbPath& rowPath, const DbJson* value)>;

    /// A store over rows; indexedChild is the child whose order ChildrenByIndex keeps (empty: none).
    explicit JsonTreeStore(std::unique_ptr<RowStore> rows, DbPath indexedChild = {});

    /// Creates the schema and brings the index up to date with indexedChild. Throws DbStoreError.
    void Open();
    /// The value at path, or null. Throws DbStoreError.
    [[nodiscard]] DbJson Read(const DbPath& path);
    /// The children of path ordered by their child orderBy (see SortKey), the first limit of them, as an object
    /// in that order; null when there are none. A child whose row cannot be read is left out. Throws DbStoreError.
    [[nodiscard]] DbJson Query(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit);
    /// Read and Query as compact JSON text ("null" for nothing), spliced from the stored rows' own text rather than
    /// parsed and written again: the server's reads, linear in the rows they return. A damaged row fails ReadText
    /// (DbStoreError) and is left out of QueryText. Throws DbStoreError.
    [[nodiscard]] std::string ReadText(const DbPath& path);
    [[nodiscard]] std::string QueryText(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit);
    /// ReadText and QueryText in two steps: the rows, read now, and their text, made later by TextRows::Text.
    [[nodiscard]] TextRows ReadRows(const DbPath& path);
    [[nodiscard]] TextRows QueryRows(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit);
    /// Applies the values in order as one transaction. Throws DbRefusedError when check refuses a row (nothing
    /// stored) and DbStoreError when the storage fails (nothing stored).
    void Write(const std::vector<PathValue>& values, const RowCheck& check = {});

    /// Reads a node inside the transaction of the write that plans with it.
    using Reader = std::function<DbJson(const DbPath& path)>;
    /// Works out a write's values from what the store holds when the write is made (e.g. who owns a row), inside
    /// its transaction; whatever it throws refuses that write alone. It may run more than once (a transaction
    /// retried after a conflict) and must give the same answer for the same store.
    using Planner = std::function<std::vector<PathValue>(const Reader& read)>;
    /// What a planner read: the paths it looked at for a row (see RowStore::GetHolder) and the row it found.
    struct SeenRead {
        std::vector<std::string> paths;
        std::optional<StoredRow> row;
    };
    /// A planner's write worked out ahead, on the store as it was, outside any write (so that many are worked out at
    /// once), with what it read. WriteBatch makes it as drafted when what it read is unchanged by then, and plans it
    /// anew otherwise.
    struct Draft {
        std::vector<PathValue> values;
        std::exception_ptr refusal;  // what the planner threw instead
        std::vector<SeenRead> seen;
        bool comparable = true;  // false: it read a node of many rows, which is not compared
    };
    /// Works out plan on the store as it is now; a draft that cannot be compared when the store fails.
    [[nodiscard]] Draft DraftPlan(const Planner& plan);
    /// One write of a batch: its values, or the planner that makes them (and perhaps its draft), and its check
    /// (null: none), all of which must outlive WriteBatch.
    struct BatchWrite {
        const std::vector<PathValue>* values;
        const RowCheck* check;
        const Planner* plan = nullptr;
        const Draft* draft = nullptr;
    };
    /// Several writes as one transaction with one commit (one sync to disk for all), each in a savepoint of its own:
    /// the refusal of each (DbRefusedError or what its planner threw, nullptr when it was stored), a refused one
    /// storing nothing and leaving the others. Throws DbStoreError when the storage fails (nothing stored).
    [[nodiscard]] std::vector<std::exception_ptr> WriteBatch(const std::vector<BatchWrite>& writes);

private:
    class WriteSession;

    template <class Fn>
    auto InTransaction(bool write, Fn&& fn);
    [[nodiscard]] DbJson ReadInside(const DbPath& path);
    [[nodiscard]] bool StillAsSeen(const Draft& draft);
    [[nodiscard]] bool HeldByRow(const DbPath& path);
    [[nodiscard]] std::vector<StoredRow> ChildRows(const DbPath& path, const DbPath& orderBy, int64_t count);
    [[nodiscard]] DbJson QueryInside(const DbPath& path, const DbPath& orderBy, int64_t count);

    std::unique_ptr<RowStore> rows_;
    DbPath indexedChild_;
    Draft* drafting_ = nullptr;  // the draft whose reads ReadInside notes
};

}  // namespace engine::db
