#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "db/Database.h"
#include "db/DbWorker.h"

namespace engine::db {

/// A database client whose tree lives in a local SQLite file, for playing offline. Everything, the opening of
/// the file included, happens on its one worker thread, in the order the calls were made.
class EmbeddedDatabase final : public Database {
public:
    /// A client of the file at path (created with its folders on first use; ":memory:" keeps it in memory). The
    /// tree's children are indexed by their child indexedChild (e.g. "magicNumber") for ordered queries.
    explicit EmbeddedDatabase(std::filesystem::path path, std::string_view indexedChild = {});
    /// Cancels queued tasks, waits for the running one and closes the file.
    ~EmbeddedDatabase() override;

    /// Opens the file on the worker: Available, or UnavailableMissing with the reason.
    [[nodiscard]] DbTask<DbAvailability> CheckAvailability() override;

private:
    [[nodiscard]] DbTask<DbUnit> DoSet(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<std::string> DoPush(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<DbUnit> DoUpdate(const DbPath& base, std::vector<PathValue> values) override;
    [[nodiscard]] DbTask<DataSnapshot> DoGet(const DbPath& path, std::optional<DbQuerySpec> query) override;

    /// Runs work(store, source) on the worker with the store open; failures of either complete the task.
    template <class T, class Work>
    DbTask<T> Run(Work work);
    /// Opens the store if it is not open yet (worker thread only); the reason when it cannot be opened.
    [[nodiscard]] std::string OpenStore();

    std::filesystem::path path_;
    DbPath indexedChild_;
    std::unique_ptr<JsonTreeStore> store_;  // worker thread only
    DbWorker worker_;                       // last: stopped first, before the store goes
};

}  // namespace engine::db
