#pragma once

// A client of a realtime JSON tree database. Database is the interface; EmbeddedDatabase keeps the tree in a
// local SQLite file and RestDatabase speaks the REST protocol of hosted JSON tree databases over HTTP.
// The concurrency contract of its tasks is in DbTask.h: work runs on the client's worker thread, handlers run
// there too, and the main thread reads results only after it has seen a task complete.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/DbReference.h"
#include "db/JsonTreeStore.h"

namespace engine::db {

/// The outcome of the start-up check.
enum class DbStatus {
    Available,           ///< ready for use
    UnavailableInvalid,  ///< the configuration is wrong (e.g. an address that is not a database address)
    UnavailableMissing,  ///< the store cannot be opened or created
    UnavailableOther,    ///< anything else
};

/// The status's name, as logged: "Available", "UnavailableInvalid", ...
[[nodiscard]] std::string_view DbStatusName(DbStatus status);

/// What the start-up check found.
struct DbAvailability {
    DbStatus status = DbStatus::UnavailableOther;
    std::string detail;  ///< why it is unavailable; empty when available
};

/// A realtime JSON tree database client (see the top of this file). Destroying it cancels queued tasks, waits
/// for the running one and makes every reference to it fail from then on.
class Database {
public:
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Checks that the database can be used; the task always succeeds, with the status.
    [[nodiscard]] virtual DbTask<DbAvailability> CheckAvailability() = 0;
    /// The root of the tree.
    [[nodiscard]] DbReference RootReference() const;
    /// The node at path ("a/b"); invalid when the path is not.
    [[nodiscard]] DbReference GetReference(std::string_view path) const;

protected:
    Database();

    /// Detaches every reference; a derived destructor calls it first, before stopping its worker.
    void CloseGate();

    // The operations behind references, called with validated arguments while the database is open. Each
    // queues its work on the worker and returns its task.
    [[nodiscard]] virtual DbTask<DbUnit> DoSet(const DbPath& path, DbJson value) = 0;
    [[nodiscard]] virtual DbTask<std::string> DoPush(const DbPath& path, DbJson value) = 0;
    /// values hold paths relative to base.
    [[nodiscard]] virtual DbTask<DbUnit> DoUpdate(const DbPath& base, std::vector<PathValue> values) = 0;
    [[nodiscard]] virtual DbTask<DataSnapshot> DoGet(const DbPath& path, std::optional<DbQuerySpec> query) = 0;

    /// The generator of push keys this database's references use.
    [[nodiscard]] PushKeyGenerator& Keys() const { return gate_->keys; }

private:
    friend class DbReference;
    friend class DbQuery;

    std::shared_ptr<db_detail::DbGate> gate_;
};

}  // namespace engine::db
