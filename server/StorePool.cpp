/*
 * Lends tree stores to threads and joins writes that arrive together into batches. Acquire takes a
 * store out of free_, and the end of its Lease puts it back and wakes one waiter. A write is
 * queued, and the first thread to find no batch running writes the whole queue while the others
 * sleep until theirs is done. mutex_ guards the free stores and batchMutex_ the queue; neither is
 * held while the database works.
 */
#include "server/StorePool.h"

#include <utility>

#include "db/SqliteRowStore.h"
#include "server/PostgresRowStore.h"

namespace levelshare {

namespace {

// Downloads order the shared levels by this child, so the stores keep an index of it.
constexpr std::string_view kIndexedChild = "magicNumber";

}  // namespace

// A lease that was moved from has no store left and gives nothing back. The pool must outlive its
// leases.
StorePool::Lease::~Lease() {
    if (store_) pool_->GiveBack(std::move(store_));
}

// Lives on the stack of the thread that asked for the write. The queue may point to it because
// WriteQueued does not return before done is set.
struct StorePool::PendingWrite {
    engine::db::JsonTreeStore::BatchWrite write;
    std::exception_ptr error;
    bool done = false;
};

// drafts_ reads the size of free_, so free_ must stay declared first in the class.
StorePool::StorePool(std::vector<std::unique_ptr<engine::db::JsonTreeStore>> stores)
    : free_(std::move(stores)), drafts_(free_.size() > 1) {}

bool StorePool::IsPostgres(const std::string& storeName) {
    return storeName.starts_with("postgresql://") || storeName.starts_with("postgres://");
}

std::unique_ptr<StorePool> StorePool::Open(const std::string& storeName, std::size_t connections, std::string& error) {
    const auto indexed = engine::db::DbPath::Parse(kIndexedChild).value();
    std::vector<std::unique_ptr<engine::db::JsonTreeStore>> stores;
    try {
        // PostgreSQL gets at least one store even when 0 connections are asked for.
        const std::size_t count = IsPostgres(storeName) ? std::max<std::size_t>(connections, 1) : 1;
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<engine::db::RowStore> rows;
            if (IsPostgres(storeName)) {
                rows = std::make_unique<PostgresRowStore>(storeName);
            } else {
                rows = std::make_unique<engine::db::SqliteRowStore>(storeName);
            }
            auto store = std::make_unique<engine::db::JsonTreeStore>(std::move(rows), indexed);
            if (i == 0) store->Open();
            stores.push_back(std::move(store));
        }
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    return std::make_unique<StorePool>(std::move(stores));
}

// Holding one lease while asking for another can wait forever: with a single store, nobody else
// can give one back.
StorePool::Lease StorePool::Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !free_.empty(); });
    auto store = std::move(free_.back());
    free_.pop_back();
    return Lease(*this, std::move(store));
}

void StorePool::Write(const std::vector<engine::db::PathValue>& values,
                      const engine::db::JsonTreeStore::RowCheck& check) {
    if (!batches_) {
        Acquire()->Write(values, check);
        return;
    }
    PendingWrite mine{{&values, &check}, nullptr, false};
    WriteQueued(mine);
}

void StorePool::Write(const engine::db::JsonTreeStore::Planner& plan,
                      const engine::db::JsonTreeStore::RowCheck& check) {
    // Several stores (PostgreSQL): the write is worked out here first, beside other requests' drafts, so the batch
    // that makes it, holding its rows' locks, only compares what it read.
    std::optional<engine::db::JsonTreeStore::Draft> draft;
    // The temporary lease ends with this statement, so the store is free again before the write
    // below needs one.
    if (drafts_) draft = Acquire()->DraftPlan(plan);
    PendingWrite mine{{nullptr, &check, &plan, draft ? &*draft : nullptr}, nullptr, false};
    if (!batches_) {
        mine.error = Acquire()->WriteBatch({mine.write}).front();
        if (mine.error) std::rethrow_exception(mine.error);
        return;
    }
    WriteQueued(mine);
}

// If A is writing when B and C arrive, both wait. When A's batch ends, the first to get the lock
// takes B and C together, and the other then finds its write done.
void StorePool::WriteQueued(PendingWrite& mine) {
    std::unique_lock lock(batchMutex_);
    queued_.push_back(&mine);
    while (!mine.done) {
        if (writing_) {
            batchDone_.wait(lock);
            continue;
        }
        // No batch is being written: this thread writes every write queued so far, its own among them.
        writing_ = true;
        // Leaves an empty queue for the writes that arrive while the lock is released.
        const std::vector<PendingWrite*> batch = std::exchange(queued_, {});
        lock.unlock();
        WriteTogether(batch);
        lock.lock();
        for (PendingWrite* pending : batch) pending->done = true;
        writing_ = false;
        batchDone_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
}

// refusals matches the batch by position, so each thread gets its own error. When WriteBatch
// itself throws, all of the batch share that exception; catching it here lets WriteQueued reset
// writing_, without which the waiting threads would never wake.
void StorePool::WriteTogether(const std::vector<PendingWrite*>& batch) {
    std::vector<engine::db::JsonTreeStore::BatchWrite> writes;
    for (const PendingWrite* pending : batch) writes.push_back(pending->write);
    try {
        const auto refusals = Acquire()->WriteBatch(writes);
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->error = refusals[i];
    } catch (...) {
        for (PendingWrite* pending : batch) pending->error = std::current_exception();
    }
}

void StorePool::GiveBack(std::unique_ptr<engine::db::JsonTreeStore> store) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(store));
    }
    available_.notify_one();
}

}  // namespace levelshare
