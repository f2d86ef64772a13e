#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "db/JsonTreeStore.h"

namespace levelshare {

/// The tree stores a server's request threads share: each request borrows one for its transaction. A SQLite
/// file has one (its writers take turns anyway); PostgreSQL has several connections.
class StorePool {
public:
    /// A borrowed store, given back when the lease ends.
    class Lease {
    public:
        Lease(StorePool& pool, std::unique_ptr<engine::db::JsonTreeStore> store)
            : pool_(&pool), store_(std::move(store)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        engine::db::JsonTreeStore* operator->() const { return store_.get(); }
        engine::db::JsonTreeStore& operator*() const { return *store_; }

    private:
        StorePool* pool_;
        std::unique_ptr<engine::db::JsonTreeStore> store_;
    };

    /// A pool of opened stores.
    explicit StorePool(std::vector<std::unique_ptr<engine::db::JsonTreeStore>> stores);

    /// Opens the store that storeName names: a postgresql:// (or postgres://) URL, else a SQLite file. Nothing, with
    /// the reason in error, when it cannot be opened.
    [[nodiscard]] static std::unique_ptr<StorePool> Open(const std::string& storeName, std::size_t connections,
                                                         std::string& error);
    /// Whether storeName is a PostgreSQL database.
    [[nodiscard]] static bool IsPostgres(const std::string& storeName);

    /// Waits for a free store and lends it.
    [[nodiscard]] Lease Acquire();
    /// Writes values as JsonTreeStore::Write does. With one store (SQLite), writes that arrive while another is
    /// being made wait and are then made together, as one transaction with one sync to disk, each still refused
    /// or stored on its own.
    void Write(const std::vector<engine::db::PathValue>& values, const engine::db::JsonTreeStore::RowCheck& check);
    /// Writes what plan makes of the store as it is when the write is made, in the write's own transaction (so a
    /// check of who owns a row and the write it allows cannot be split by another write); what plan throws is
    /// thrown here and nothing is stored.
    void Write(const engine::db::JsonTreeStore::Planner& plan, const engine::db::JsonTreeStore::RowCheck& check);

private:
    void GiveBack(std::unique_ptr<engine::db::JsonTreeStore> store);

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<engine::db::JsonTreeStore>> free_;

    struct PendingWrite;
    void WriteQueued(PendingWrite& mine);
    void WriteTogether(const std::vector<PendingWrite*>& batch);

    bool batches_ = true;
    bool drafts_ = false;
    std::mutex batchMutex_;
    std::condition_variable batchDone_;
    std::vector<PendingWrite*> queued_;
    bool writing_ = false;
};

}  // namespace levelshare
