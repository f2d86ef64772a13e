/*
 * Carries each database call to one worker thread as a job that opens the store on demand, does
 * the work and completes the task the caller already holds. Job and caller share a task source,
 * through which a result, an exception, a failed opening or a cancellation reaches the caller.
 * Only jobs touch the store, so it needs no lock here.
 */
#include "db/EmbeddedDatabase.h"

#include "db/SqliteRowStore.h"

namespace engine::db {

EmbeddedDatabase::EmbeddedDatabase(std::filesystem::path path, std::string_view indexedChild)
    : path_(std::move(path)), indexedChild_(DbPath::Parse(indexedChild).value_or(DbPath())) {}

EmbeddedDatabase::~EmbeddedDatabase() {
    CloseGate();
    // The jobs hold this object's address, so the worker must have ended before any member goes.
    worker_.Stop();
}

std::string EmbeddedDatabase::OpenStore() {
    if (store_) return {};
    try {
        auto store = std::make_unique<JsonTreeStore>(std::make_unique<SqliteRowStore>(path_), indexedChild_);
        store->Open();
        // Kept only once Open has succeeded: after a failure store_ stays empty and the next job
        // tries again.
        store_ = std::move(store);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

template <class T, class Work>
DbTask<T> EmbeddedDatabase::Run(Work work) {
    auto source = std::make_shared<DbTaskSource<T>>();
    const bool queued = worker_.Post([this, source, work = std::move(work)](bool cancelled) mutable {
        if (cancelled) return source->Cancel();
        if (std::string why = OpenStore(); !why.empty()) return source->Fail(why);
        try {
            source->Succeed(work(*store_));
        } catch (const std::exception& error) {
            source->Fail(error.what());
        }
    });
    // A refused job is never run, so the task has to be completed here.
    if (!queued) source->Cancel();
    return source->Task();
}

DbTask<DbAvailability> EmbeddedDatabase::CheckAvailability() {
    auto source = std::make_shared<DbTaskSource<DbAvailability>>();
    const bool queued = worker_.Post([this, source](bool cancelled) {
        if (cancelled) return source->Cancel();
        const std::string why = OpenStore();
        source->Succeed(why.empty() ? DbAvailability{DbStatus::Available, {}}
                                    : DbAvailability{DbStatus::UnavailableMissing, why});
    });
    if (!queued) source->Cancel();
    return source->Task();
}

DbTask<DbUnit> EmbeddedDatabase::DoSet(const DbPath& path, DbJson value) {
    return Run<DbUnit>([path, value = std::move(value)](JsonTreeStore& store) {
        store.Write({{path, value}});
        return DbUnit{};
    });
}

DbTask<std::string> EmbeddedDatabase::DoPush(const DbPath& path, DbJson value) {
    // The key is drawn on the calling thread, before the job is queued.
    auto child = path.Child(Keys().Next());
    return Run<std::string>([child = *child, value = std::move(value)](JsonTreeStore& store) {
        store.Write({{child, value}});
        return child.Key();
    });
}

DbTask<DbUnit> EmbeddedDatabase::DoUpdate(const DbPath& base, std::vector<PathValue> values) {
    // The store takes full paths only: with base a/b, a value at c is written at a/b/c.
    for (PathValue& value : values) value.path = *base.Join(value.path);  // depth checked by the reference
    return Run<DbUnit>([values = std::move(values)](JsonTreeStore& store) {
        store.Write(values);
        return DbUnit{};
    });
}

DbTask<DataSnapshot> EmbeddedDatabase::DoGet(const DbPath& path, std::optional<DbQuerySpec> query) {
    return Run<DataSnapshot>([path, query = std::move(query)](JsonTreeStore& store) {
        DbJson value = query ? store.Query(path, query->orderByChild, query->limitToFirst) : store.Read(path);
        return DataSnapshot(path.Key(), std::move(value));
    });
}

}  // namespace engine::db
