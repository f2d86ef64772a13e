#include "server/PostgresRowStore.h"

#include <pqxx/pqxx>

namespace levelshare {

namespace {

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

}  // namespace

struct PostgresRowStore::Session {
    std::unique_ptr<pqxx::connection> db;
    std::unique_ptr<pqxx::transaction_base> tx;

    pqxx::transaction_base& Tx() {
        if (!tx) throw DbStoreError("PostgreSQL: no transaction is open");
        return *tx;
    }
};

PostgresRowStore::PostgresRowStore(std::string connection)
    : connection_(std::move(connection)), session_(std::make_unique<Session>()) {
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

// Runs fn, turning PostgreSQL's errors into DbStoreError: conflicts and lost connections may be retried, an
// unknown commit outcome may not.
template <class Fn>
auto PostgresRowStore::Guarded(Fn&& fn) {
    try {
        return fn();
    } catch (const pqxx::in_doubt_error& error) {
        session_->tx.reset();
        session_->db.reset();
        throw DbStoreError(std::string("PostgreSQL: the outcome of a commit is unknown: ") + error.what());
    } catch (const pqxx::transaction_rollback& error) {
        throw DbStoreError(std::string("PostgreSQL: ") + error.what(), true);
    } catch (const pqxx::broken_connection& error) {
        session_->tx.reset();
        session_->db.reset();
        throw DbStoreError(std::string("PostgreSQL connection lost: ") + error.what(), true);
    } catch (const DbStoreError&) {
        throw;
    } catch (const std::exception& error) {
        throw DbStoreError(std::string("PostgreSQL: ") + error.what());
    }
}

void PostgresRowStore::CreateSchema() {
    Guarded([&] {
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
        session_->tx.reset();
        if (!session_->db || !session_->db->is_open()) Connect();
        if (write) {
            session_->tx = std::make_unique<pqxx::transaction<pqxx::serializable>>(*session_->db);
        } else {
            // One snapshot for the several reads that assemble a node.
            session_->tx = std::make_unique<pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>>(*session_->db);
        }
    });
}

void PostgresRowStore::Commit() {
    Guarded([&] {
        session_->Tx().commit();
        session_->tx.reset();
    });
}

void PostgresRowStore::Rollback() noexcept {
    try {
        if (session_->tx) session_->tx->abort();
    } catch (...) {
        // The connection is gone; the server rolled the transaction back itself.
    }
    session_->tx.reset();
}

void PostgresRowStore::Savepoint() {
    Guarded([&] { session_->Tx().exec("SAVEPOINT one_write"); });
}

void PostgresRowStore::ReleaseSavepoint() {
    Guarded([&] { session_->Tx().exec("RELEASE SAVEPOINT one_write"); });
}

void PostgresRowStore::RollbackToSavepoint() {
    Guarded([&] { session_->Tx().exec("ROLLBACK TO SAVEPOINT one_write; RELEASE SAVEPOINT one_write"); });
}

std::optional<std::string> PostgresRowStore::Get(const std::string& path) {
    return Guarded([&]() -> std::optional<std::string> {
        const auto result = session_->Tx().exec_params("SELECT value FROM nodes WHERE path = $1", path);
        if (result.empty()) return std::nullopt;
        return result[0][0].as<std::string>();
    });
}

std::vector<StoredRow> PostgresRowStore::ListUnder(const std::string& path) {
    return Guarded([&] {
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
        session_->Tx().exec_params(
            "INSERT INTO nodes (path, parent, value, ord_rank, ord_num, ord_str) VALUES ($1, $2, $3, $4, $5, $6) "
            "ON CONFLICT (path) DO UPDATE SET parent = excluded.parent, value = excluded.value, ord_rank = "
            "excluded.ord_rank, ord_num = excluded.ord_num, ord_str = excluded.ord_str",
            path, parent, value, key.rank, key.number, key.text);
    });
}

bool PostgresRowStore::Delete(const std::string& path) {
    return Guarded(
        [&] { return !session_->Tx().exec_params("DELETE FROM nodes WHERE path = $1 RETURNING path", path).empty(); });
}

std::vector<std::string> PostgresRowStore::DeleteUnder(const std::string& path) {
    return Guarded([&] {
        const pqxx::result result = path.empty()
                                        ? session_->Tx().exec("DELETE FROM nodes RETURNING path")
                                        : session_->Tx().exec_params(
                                              "DELETE FROM nodes WHERE path = $1 OR (path >= $2 AND path < $3) "
                                              "RETURNING path",
                                              path, path + "/", path + "0");
        std::vector<std::string> removed;
        for (const auto& row : result) removed.push_back(row[0].as<std::string>());
        return removed;
    });
}

std::vector<StoredRow> PostgresRowStore::ChildrenByIndex(const std::string& parent, int64_t limit) {
    return Guarded([&] {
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
    return Guarded([&] { return Rows(session_->Tx().exec_params(kChildrenByChild, parent, keys, limit)); });
}

std::optional<std::string> PostgresRowStore::GetMeta(const std::string& key) {
    return Guarded([&]() -> std::optional<std::string> {
        const auto result = session_->Tx().exec_params("SELECT value FROM meta WHERE key = $1", key);
        if (result.empty()) return std::nullopt;
        return result[0][0].as<std::string>();
    });
}

void PostgresRowStore::SetMeta(const std::string& key, const std::string& value) {
    Guarded([&] {
        session_->Tx().exec_params(
            "INSERT INTO meta (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value", key,
            value);
    });
}

}  // namespace levelshare
