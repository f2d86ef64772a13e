/*
 * Turns the writes and advisory locks a transaction has gathered into SQL text that can go out in
 * one round trip. FlushSql puts the pieces in order: the pending BEGIN, the locks, then the
 * changes, with the savepoint between those made before and after it. Nothing is sent here;
 * building the text also empties the queues, so the caller must send what it gets.
 */
#include "server/PostgresSession.h"

#include <charconv>
#include <string_view>

namespace levelshare {

namespace {

// Shortest text that reads back as the same double, whatever the locale; a comma as decimal point
// would split the SQL value in two.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

std::string PostgresSession::ChangesSql(std::size_t begin, std::size_t end) {
    std::unordered_map<std::string_view, std::size_t> last;
    // Later changes overwrite earlier ones, so each path keeps its last index. PostgreSQL refuses
    // an upsert that touches one row twice.
    for (std::size_t i = begin; i < end; ++i) last[changes[i].path] = i;
    std::string puts;
    std::string deletes;
    for (std::size_t i = begin; i < end; ++i) {
        const Change& change = changes[i];
        if (last[change.path] != i) continue;
        if (change.parent) {
            puts += puts.empty() ? "" : ",";
            puts += "(" + Raw().quote(change.path) + "," + Raw().quote(*change.parent) + "," +
                    Raw().quote(change.value) + "," + std::to_string(change.key.rank) + "," +
                    Number(change.key.number) + "," + Raw().quote(change.key.text) + ")";
        } else {
            deletes += (deletes.empty() ? "" : ",") + Raw().quote(change.path);
        }
    }
    std::string sql;
    if (!puts.empty()) {
        sql += "INSERT INTO nodes (path, parent, value, ord_rank, ord_num, ord_str) VALUES " + puts +
               " ON CONFLICT (path) DO UPDATE SET parent = excluded.parent, value = excluded.value, ord_rank = "
               "excluded.ord_rank, ord_num = excluded.ord_num, ord_str = excluded.ord_str;";
    }
    if (!deletes.empty()) sql += "DELETE FROM nodes WHERE path IN (" + deletes + ");";
    return sql;
}

std::string PostgresSession::TakeLocks(bool tried) {
    if (locks.empty()) return {};
    std::string sql = "SELECT ";
    for (const auto& [key, whole] : locks) {
        // "SELECT " is 7 characters long, so the first call gets no comma. Locks (5, true) and (9,
        // false) give SELECT pg_advisory_xact_lock(5),pg_advisory_xact_lock_shared(9);
        sql += sql.size() > 7 ? "," : "";
        sql += tried ? "pg_try_advisory_xact_lock" : "pg_advisory_xact_lock";
        sql += (whole ? "(" : "_shared(") + std::to_string(key) + ")";
    }
    locks.clear();
    return sql + ";";
}

std::string PostgresSession::FlushSql() {
    std::string sql = TakeOpening() + TakeLocks();
    if (marked && !markSent) {
        // With markAt 2 and five changes, changes 0 and 1 precede the savepoint and survive a
        // rollback to it; 2 to 4 follow it.
        sql += ChangesSql(0, markAt) + "SAVEPOINT one_write;" + ChangesSql(markAt, changes.size());
        markSent = true;
    } else {
        sql += ChangesSql(0, changes.size());
    }
    changes.clear();
    markAt = 0;
    return sql;
}

}  // namespace levelshare
