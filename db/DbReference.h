#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "db/DataSnapshot.h"
#include "db/DbPath.h"
#include "db/DbTask.h"
#include "db/DbValue.h"
#include "db/PushKeyGenerator.h"

namespace engine::db {

class Database;

/// How a read orders and limits the children of its node.
struct DbQuerySpec {
    DbPath orderByChild;                  ///< children ordered by the value at this path inside each of them
    std::optional<int64_t> limitToFirst;  ///< only the first n, when set
};

namespace db_detail {

/// What references share with their database: it is cleared when the database closes, so a reference that
/// outlives its database fails its calls instead of reaching freed memory.
struct DbGate {
    std::mutex mutex;
    Database* database = nullptr;
    PushKeyGenerator keys;
};

}  // namespace db_detail

/// A read of the children of a node, ordered by one of their children and maybe limited.
class DbQuery {
public:
    /// Only the first n children (n at least 1).
    [[nodiscard]] DbQuery LimitToFirst(int64_t n) const;
    /// Reads once: a snapshot of the node whose children are the query's, in its order.
    [[nodiscard]] DbTask<DataSnapshot> GetValue() const;

private:
    friend class DbReference;

    std::shared_ptr<db_detail::DbGate> gate_;
    DbPath path_;
    DbQuerySpec spec_;
    std::string error_;  // why the query is unusable; empty when it is fine
};

/// A place in the database tree. Cheap to copy. Calls on a reference whose path was refused (IsValid false),
/// or whose database has closed, give tasks that have already failed.
class DbReference {
public:
    /// A reference to nothing (IsValid false).
    DbReference() = default;

    /// Whether the reference names a valid path of an open or closed database.
    [[nodiscard]] bool IsValid() const { return gate_ != nullptr && error_.empty(); }
    /// Why the reference is not valid; empty when it is.
    [[nodiscard]] const std::string& Error() const { return error_; }
    /// The node's key ("" for the root).
    [[nodiscard]] std::string Key() const { return path_.Key(); }
    /// The node's path.
    [[nodiscard]] const DbPath& Path() const { return path_; }

    /// The node at a relative path ("a" or "a/b"); invalid when the path is not.
    [[nodiscard]] DbReference Child(std::string_view path) const;
    /// A new child with a generated push key (nothing is written until a value is set).
    [[nodiscard]] DbReference Push() const;

    /// Replaces the node's value with JSON text ("null" removes it).
    [[nodiscard]] DbTask<DbUnit> SetRawJsonValue(std::string_view json) const;
    /// Replaces the node's value (null removes it).
    [[nodiscard]] DbTask<DbUnit> SetValue(DbJson value) const;
    /// Adds a child under a key the database chooses; the task delivers the key.
    [[nodiscard]] DbTask<std::string> PushRawJsonValue(std::string_view json) const;
    /// Writes several values at relative paths ("a/b" -> value) in one atomic update; a null value removes its
    /// node. No path may lie inside another of the same update.
    [[nodiscard]] DbTask<DbUnit> UpdateChildren(const std::map<std::string, DbJson>& values) const;
    /// Reads the node once.
    [[nodiscard]] DbTask<DataSnapshot> GetValue() const;
    /// A query of the children ordered by their child at path (e.g. "magicNumber").
    [[nodiscard]] DbQuery OrderByChild(std::string_view path) const;

private:
    friend class Database;

    DbReference(std::shared_ptr<db_detail::DbGate> gate, DbPath path, std::string error = {})
        : gate_(std::move(gate)), path_(std::move(path)), error_(std::move(error)) {}

    std::shared_ptr<db_detail::DbGate> gate_;
    DbPath path_;
    std::string error_;
};

}  // namespace engine::db
