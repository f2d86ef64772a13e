#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/RowStore.h"

namespace levelshare {

/// A PostgresRowStore's connection and what its open transaction holds on this side: the advisory locks asked,
/// the rows known (read or written, all locked), the changes and locks not sent yet, and the one savepoint.
/// Statements are gathered here and sent together, so a write costs about one round trip per row it looks up.
struct PostgresSession {
    /// A change of a write not sent yet: the row's new state (nothing: removed).
    struct Change {
        std::string path;
        std::optional<std::string> parent;
        std::string value;
        engine::db::SortKey key;
    };

    std::unique_ptr<pqxx::connection> db;
    std::unique_ptr<pqxx::transaction_base> tx;

    bool writing = false;
    bool loose = false;                                                 // reads in autocommit (see BeginLoose)
    std::unordered_map<int64_t, bool> held;                             // lock -> exclusive, asked in this write
    std::size_t exclusive = 0;                                          // how many of them are
    std::size_t exclusiveAtMark = 0;                                    // of those, asked before the savepoint
    std::vector<std::pair<int64_t, bool>> locks;                        // asked, not sent yet: lock, exclusive
    std::unordered_map<std::string, std::optional<std::string>> known;  // rows read or written, all locked
    std::vector<Change> changes;                                        // not sent yet, in order
    // The one savepoint: marked on this side, sent only when a statement needs the database before it ends.
    bool marked = false;
    bool markSent = false;
    std::size_t markAt = 0;
    std::vector<std::pair<std::string, std::optional<std::optional<std::string>>>> undo;  // known rows before it

    std::string opening;  // the transaction's BEGIN, sent with its first statement

    pqxx::transaction_base& Raw() {
        if (!tx) throw engine::db::DbStoreError("PostgreSQL: no transaction is open");
        return *tx;
    }
    // The transaction, begun on the server.
    pqxx::transaction_base& Tx() {
        pqxx::transaction_base& open = Raw();
        if (!opening.empty()) open.exec(TakeOpening());
        return open;
    }
    std::string TakeOpening() { return std::exchange(opening, {}); }

    void Reset() {
        tx.reset();
        opening.clear();
        writing = loose = marked = markSent = false;
        held.clear();
        exclusive = exclusiveAtMark = 0;
        locks.clear();
        known.clear();
        changes.clear();
        markAt = 0;
        undo.clear();
    }

    void SetKnown(const std::string& path, std::optional<std::string> value) {
        auto it = known.find(path);
        if (marked && !markSent) {
            undo.emplace_back(path, it == known.end() ? std::nullopt : std::optional(it->second));
        }
        if (it == known.end()) {
            known.emplace(path, std::move(value));
        } else {
            it->second = std::move(value);
        }
    }

    // The statements that make changes [begin, end) (the last change of each row wins): one insert, one delete.
    std::string ChangesSql(std::size_t begin, std::size_t end);

    // Everything kept on this side, as statements (see Flush).
    std::string FlushSql();

    // The locks not sent yet as a statement ("" for none); tried: pg_try_ calls, which never wait. Every row a write
    // changes was locked when it was looked up, or lies below a row locked whole, so only lookups send locks that
    // may be refused.
    std::string TakeLocks(bool tried = false);
};

}  // namespace levelshare
