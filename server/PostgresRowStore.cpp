#include "server/PostgresRowStore.h"

#include <algorithm>
#include <pqxx/pqxx>
#include <unordered_map>
#include <utility>

#include "server/PostgresSession.h"

namespace levelshare {

namespace {

using engine::db::DbBusyError;
using engine::db::DbStoreError;
using engine::db::StoredRow;

// Any fixed number: it names the lock that keeps two starting servers from creating the tables at once.
constexpr long kSchemaLock = 7262713;

constexpr const char* kChildrenByChild =
    "SELECT path, value FROM nodes WHERE parent = $1 ORDER BY"
    " CASE json_typeof(value::json #> $2::text[])"
    "  WHEN 'boolean' THEN CASE WHEN (value::json #>> $2::text[]) = 'true' THEN 2 ELSE 1 END"
    "  WHEN 'number' THEN 3 WHEN 'string' THEN 4 WHEN 'object' THEN 5 WHEN 'array' THEN 5 ELSE 0 END,"
    " CASE WHEN json_typeof(value::json #> $2::text[]) = 'number'"
    "  THEN (value::json #>> $2::text[])::double precision ELSE 0 END,"
    " (CASE WHEN json_typeof(value::json #> $2::text[]) = 'string'"
    "  THEN (value::json #>> $2::text[]) ELSE '' END) COLLATE \"C\","
    " path LIMIT $3";

std::vector<StoredRow> Rows(const pqxx::result& result) {
    std::vector<StoredRow> rows;
    rows.reserve(result.size());
    for (const auto& row : result) rows.push_back({row[0].as<std::string>(), row[1].as<std::string>()});
    return rows;
}

// The advisory lock that stands for the row at path: a fixed hash, the same in every server process. Two paths
// that share one only wait for each other.
int64_t LockKey(std::string_view path) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return static_cast<int64_t>(hash);
}

}  // namespace

PostgresRowStore::PostgresRowStore(std::string connection)
    : connection_(std::move(connection)), session_(std::make_unique<PostgresSession>()) {
    Connect();
}

PostgresRowStore::~PostgresRowStore() {
    Rollback();
}

void PostgresRowStore::Connect() {
    try {
        session_->db = std::make_unique<pqxx::connection>(connection_);
    } catch (const std::exception& error) {
        session_->db.reset();
        // libpq's message names the host and the problem, never the password.
        throw DbStoreError(std::string("cannot connect to PostgreSQL: ") + error.what(), true);
    }
}

// Runs fn, turning PostgreSQL's errors into DbStoreError: conflicts, deadlocks and lost connections may be
// retried, an unknown commit outcome may not.
template <class Fn>
auto PostgresRowStore::Guarded(Fn&& fn) {
    try {
        return fn();
    } catch (const pqxx::in_doubt_error& error) {
        session_->Reset();
        session_->db.reset();
        throw DbStoreError(std::string("PostgreSQL: the outcome of a commit is unknown: ") + error.what());
    } catch (const pqxx::transaction_rollback& error) {
        throw DbStoreError(std::string("PostgreSQL: ") + error.what(), true);
    } catch (const pqxx::broken_connection& error) {
        session_->Reset();
        session_->db.reset();
        throw DbStoreError(std::string("PostgreSQL connection lost: ") + error.what(), true);
    } catch (const DbStoreError&) {
        throw;
    } catch (const std::exception& error) {
        throw DbStoreError(std::string("PostgreSQL: ") + error.what());
    }
}

// Shared on every row above path (a write of one of them, or of everything below it, waits for this transaction),
// and exclusive or shared on path itself. Each lock is asked once a transaction.
void PostgresRowStore::LockRow(const std::string& path, bool exclusive) {
    PostgresSession& s = *session_;
    const auto ask = [&](std::string_view row, bool whole) {
        const int64_t key = LockKey(row);
        auto it = s.held.find(key);
        if (it != s.held.end() && (it->second || !whole)) return;
        s.held[key] = whole;
        if (whole) ++s.exclusive;
        s.locks.emplace_back(key, whole);
    };
    if (!path.empty()) {
        ask("", false);
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            ask(std::string_view(path).substr(0, slash), false);
        }
    }
    ask(path, exclusive);
}

void PostgresRowStore::Flush() {
    const std::string sql = session_->FlushSql();
    if (!sql.empty()) session_->Raw().exec(sql);
}

void PostgresRowStore::Fetch(const std::vector<std::string>& paths) {
    PostgresSession& s = *session_;
    std::string wanted;
    for (const std::string& path : paths) {
        if (s.known.contains(path)) continue;
        wanted += (wanted.empty() ? "" : ",") + s.Raw().quote(path);
    }
    if (wanted.empty()) return;
    const std::string select = "SELECT path, value FROM nodes WHERE path IN (" + wanted + ")";
    pqxx::result result;
    if (s.marked && s.exclusiveAtMark > 0 && !s.locks.empty()) {
        // Earlier writes of this transaction hold locks another writer may be waiting for: waiting here could close
        // a circle, so the locks are only tried. The two statements go in one round trip.
        std::string tried = s.TakeLocks(true);
        tried.pop_back();  // the pipeline joins its statements itself
        pqxx::pipeline both(s.Tx());
        const auto lockId = both.insert(tried);
        const auto selectId = both.insert(select);
        const pqxx::result locked = both.retrieve(lockId);
        result = both.retrieve(selectId);
        both.complete();
        for (const auto& field : locked[0]) {
            if (!field.as<bool>()) throw DbBusyError("PostgreSQL: a row is being written by another transaction");
        }
    } else {
        // The locks first, in a statement of their own: at READ COMMITTED the select that follows then reads what
        // the writer the locks waited for committed.
        result = s.Raw().exec(s.TakeOpening() + s.TakeLocks() + select);
    }
    for (const std::string& path : paths) s.known.try_emplace(path);
    for (const auto& row : result) s.known[row[0].as<std::string>()] = row[1].as<std::string>();
}

void PostgresRowStore::CreateSchema() {
    Guarded([&] {
        if (session_->writing) Flush();
        auto& tx = session_->Tx();
        tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        tx.exec(
            "CREATE TABLE IF NOT EXISTS nodes (path text COLLATE \"C\" PRIMARY KEY, parent text COLLATE \"C\" NOT "
            "NULL, value text NOT NULL, ord_rank integer NOT NULL, ord_num double precision NOT NULL, ord_str text "
            "COLLATE \"C\" NOT NULL)");
        tx.exec("CREATE INDEX IF NOT EXISTS nodes_order ON nodes (parent, ord_rank, ord_num, ord_str, path)");
        tx.exec("CREATE TABLE IF NOT EXISTS meta (key text PRIMARY KEY, value text NOT NULL)");
    });
}

void PostgresRowStore::Begin(bool write) {
    Guarded([&] {
        session_->Reset();
        if (!session_->db || !session_->db->is_open()) Connect();
        // Transactions are begun and committed by hand, so BEGIN goes out with the first statement and COMMIT with
        // the last changes: a write's round trips are its lookups and its commit.
        session_->tx = std::make_unique<pqxx::nontransaction>(*session_->db);
        // A read: one snapshot for the several reads that assemble a node.
        session_->opening = write ? "BEGIN;" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY;";
        session_->writing = write;
    });
}

void PostgresRowStore::BeginLoose() {
    Begin(false);
    // Each read on its own, with no BEGIN or COMMIT to send.
    session_->opening.clear();
    session_->loose = true;
}

void PostgresRowStore::Commit() {
    Guarded([&] {
        PostgresSession& s = *session_;
        if (s.loose || (!s.opening.empty() && s.changes.empty())) {
            s.Reset();  // nothing reached the server
            return;
        }
        const std::string sql = (s.writing ? s.FlushSql() : s.TakeOpening()) + "COMMIT";
        try {
            s.Raw().exec(sql);
        } catch (const pqxx::broken_connection& error) {
            if (!s.writing) throw;
            throw pqxx::in_doubt_error(error.what());
        }
        s.Reset();
    });
}

void PostgresRowStore::Rollback() noexcept {
    try {
        if (session_->tx && session_->opening.empty() && !session_->loose) session_->tx->exec("ROLLBACK");
    } catch (...) {
        // The connection is gone; the server rolled the transaction back itself.
    }
    session_->Reset();
}

void PostgresRowStore::Savepoint() {
    PostgresSession& s = *session_;
    s.marked = true;
    s.markSent = false;
    s.markAt = s.changes.size();
    s.exclusiveAtMark = s.exclusive;
    s.undo.clear();
}

void PostgresRowStore::ReleaseSavepoint() {
    Guarded([&] {
        if (session_->markSent) session_->Tx().exec("RELEASE SAVEPOINT one_write");
        session_->marked = session_->markSent = false;
        session_->undo.clear();
    });
}

void PostgresRowStore::RollbackToSavepoint() {
    Guarded([&] {
        PostgresSession& s = *session_;
        if (s.markSent) {
            s.Tx().exec("ROLLBACK TO SAVEPOINT one_write; RELEASE SAVEPOINT one_write");
            // The locks taken since were let go with it, and what was known since may be gone: both start again.
            s.held.clear();
            s.exclusive = s.exclusiveAtMark = 0;
            s.locks.clear();
            s.known.clear();
            s.changes.clear();
        } else {
            s.changes.resize(s.markAt);
            for (auto it = s.undo.rbegin(); it != s.undo.rend(); ++it) {
                if (it->second) {
                    s.known[it->first] = std::move(*it->second);
                } else {
                    s.known.erase(it->first);
                }
            }
        }
        s.marked = s.markSent = false;
        s.undo.clear();
    });
}

std::optional<std::string> PostgresRowStore::Get(const std::string& path) {
    return Guarded([&]() -> std::optional<std::string> {
        if (session_->writing) {
            LockRow(path, true);
            Fetch({path});
            return session_->known.at(path);
        }
        const auto result = session_->Tx().exec_params("SELECT value FROM nodes WHERE path = $1", path);
        if (result.empty()) return std::nullopt;
        return result[0][0].as<std::string>();
    });
}

std::optional<StoredRow> PostgresRowStore::GetHolder(const std::vector<std::string>& paths) {
    return Guarded([&]() -> std::optional<StoredRow> {
        if (paths.empty()) return std::nullopt;
        PostgresSession& s = *session_;
        if (s.writing) {
            LockRow(paths.front(), true);  // the others are the rows above it, locked shared with it
            Fetch(paths);
            for (const std::string& path : paths) {
                if (const auto& value = s.known.at(path)) return StoredRow{path, *value};
            }
            return std::nullopt;
        }
        std::string wanted;
        for (const std::string& path : paths) wanted += (wanted.empty() ? "" : ",") + s.Raw().quote(path);
        const auto rows =
            Rows(s.Raw().exec(s.TakeOpening() + "SELECT path, value FROM nodes WHERE path IN (" + wanted + ")"));
        for (const std::string& path : paths) {
            for (const StoredRow& row : rows) {
                if (row.path == path) return row;
            }
        }
        return std::nullopt;
    });
}

void PostgresRowStore::Prefetch(const std::vector<std::vector<std::string>>& holders) {
    Guarded([&] {
        PostgresSession& s = *session_;
        if (!s.writing) return;
        std::vector<std::string> paths;
        for (const auto& holder : holders) {
            if (holder.empty()) continue;
            LockRow(holder.front(), true);
            paths.insert(paths.end(), holder.begin(), holder.end());
        }
        // In one order for every writer, so two that wait for each other's rows cannot each hold what the other wants.
        std::sort(s.locks.begin(), s.locks.end());
        Fetch(paths);
    });
}

std::vector<StoredRow> PostgresRowStore::ListUnder(const std::string& path) {
    return Guarded([&] {
        if (session_->writing) {
            LockRow(path, true);
            Flush();
        }
        if (path.empty()) return Rows(session_->Tx().exec("SELECT path, value FROM nodes ORDER BY path"));
        // A range on the key instead of LIKE, whose wildcards '_' and '%' could appear in keys; '0' follows '/'.
        return Rows(session_->Tx().exec_params(
            "SELECT path, value FROM nodes WHERE path = $1 OR (path >= $2 AND path < $3) ORDER BY path", path,
            path + "/", path + "0"));
    });
}

void PostgresRowStore::Put(const std::string& path, const std::string& parent, const std::string& value,
                           const engine::db::SortKey& key) {
    Guarded([&] {
        if (!session_->writing) throw DbStoreError("PostgreSQL: a write outside a write transaction");
        LockRow(path, true);
        session_->SetKnown(path, value);
        session_->changes.push_back({path, parent, value, key});
    });
}

bool PostgresRowStore::Delete(const std::string& path) {
    return Guarded([&] {
        if (!session_->writing) throw DbStoreError("PostgreSQL: a write outside a write transaction");
        if (!Get(path)) return false;
        session_->SetKnown(path, std::nullopt);
        session_->changes.push_back({path, std::nullopt, {}, {}});
        return true;
    });
}

std::vector<std::string> PostgresRowStore::DeleteUnder(const std::string& path) {
    return Guarded([&] {
        if (!session_->writing) throw DbStoreError("PostgreSQL: a write outside a write transaction");
        LockRow(path, true);  // every writer below it holds it shared
        Flush();
        const pqxx::result result = path.empty()
                                        ? session_->Tx().exec("DELETE FROM nodes RETURNING path")
                                        : session_->Tx().exec_params(
                                              "DELETE FROM nodes WHERE path = $1 OR (path >= $2 AND path < $3) "
                                              "RETURNING path",
                                              path, path + "/", path + "0");
        std::vector<std::string> removed;
        for (const auto& row : result) {
            removed.push_back(row[0].as<std::string>());
            session_->known[removed.back()] = std::nullopt;
        }
        return removed;
    });
}

std::vector<StoredRow> PostgresRowStore::ChildrenByIndex(const std::string& parent, int64_t limit) {
    return Guarded([&] {
        if (session_->writing) {
            LockRow(parent, true);
            Flush();
        }
        return Rows(session_->Tx().exec_params(
            "SELECT path, value FROM nodes WHERE parent = $1 ORDER BY ord_rank, ord_num, ord_str, path LIMIT $2",
            parent, limit));
    });
}

std::vector<StoredRow> PostgresRowStore::ChildrenByChild(const std::string& parent, const engine::db::DbPath& child,
                                                         int64_t limit) {
    // Keys are letters, digits, '-' and '_', so they need no quoting inside an array literal.
    std::string keys = "{";
    for (const std::string& key : child.Keys()) keys += (keys.size() > 1 ? "," : "") + key;
    keys += "}";
    return Guarded([&] {
        if (session_->writing) {
            LockRow(parent, true);
            Flush();
        }
        return Rows(session_->Tx().exec_params(kChildrenByChild, parent, keys, limit));
    });
}

std::optional<std::string> PostgresRowStore::GetMeta(const std::string& key) {
    return Guarded([&]() -> std::optional<std::string> {
        if (session_->writing) Flush();
        const auto result = session_->Tx().exec_params("SELECT value FROM meta WHERE key = $1", key);
        if (result.empty()) return std::nullopt;
        return result[0][0].as<std::string>();
    });
}

void PostgresRowStore::SetMeta(const std::string& key, const std::string& value) {
    Guarded([&] {
        if (session_->writing) Flush();
        session_->Tx().exec_params(
            "INSERT INTO meta (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value", key,
            value);
    });
}

}  // namespace levelshare
