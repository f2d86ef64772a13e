/*
 * Stores the rows and the bookkeeping values in two SQLite tables over a single connection. Each
 * data call prepares a short-lived Statement, binds its values, steps it and finalizes it on
 * return, while schema, transaction and savepoint commands go through Exec. Both routes turn
 * SQLite errors into DbStoreError and mark lock conflicts as retryable. Begin, Commit and Rollback
 * share the flag inTransaction_, so Rollback may be called after a failure at any stage. Subtrees
 * are found by comparing path text, which depends on '/' separating the keys.
 */
#include "db/SqliteRowStore.h"

#include <sqlite3.h>

#include <system_error>

namespace engine::db {

namespace {

// Long enough for another process's write transaction to finish, short enough to report a stuck one.
constexpr int kBusyTimeoutMs = 5000;

// The index has the columns of ChildrenByIndex's ORDER BY after parent, so that query can read its
// rows in order and stop at the limit without sorting; change the two together. IF NOT EXISTS lets
// this run on every start.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS nodes (path TEXT NOT NULL PRIMARY KEY, parent TEXT NOT NULL, value TEXT NOT NULL,"
    " ord_rank INTEGER NOT NULL, ord_num REAL NOT NULL, ord_str TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS nodes_order ON nodes (parent, ord_rank, ord_num, ord_str, path);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);";

// The order of SortKeyOf, computed from the JSON text by SQLite's JSON functions (?2 is a JSON path).
constexpr const char* kChildrenByChild =
    "SELECT path, value FROM nodes WHERE parent = ?1 ORDER BY"
    " CASE json_type(value, ?2) WHEN 'false' THEN 1 WHEN 'true' THEN 2 WHEN 'integer' THEN 3 WHEN 'real' THEN 3"
    " WHEN 'text' THEN 4 WHEN 'object' THEN 5 WHEN 'array' THEN 5 ELSE 0 END,"
    " CASE WHEN json_type(value, ?2) IN ('integer', 'real') THEN CAST(json_extract(value, ?2) AS REAL) ELSE 0 END,"
    " CASE WHEN json_type(value, ?2) = 'text' THEN json_extract(value, ?2) ELSE '' END,"
    " path LIMIT ?3";

}  // namespace

// A prepared statement that is finalized when it goes out of scope; bind with 1-based indexes.
class SqliteRowStore::Statement {
public:
    Statement(const SqliteRowStore& store, const char* sql) : store_(store) {
        // On an error SQLite leaves statement_ null, so throwing from the constructor, which skips
        // the destructor, leaks nothing.
        const int code = sqlite3_prepare_v2(store.db_, sql, -1, &statement_, nullptr);
        if (code != SQLITE_OK) store.Throw(code, "prepare");
    }
    // Finalizing also ends a SELECT that was not stepped to its end, as in Get, so it does not
    // stay open on the connection.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as path + "/" may be
        // bound. The explicit length keeps text with a zero byte whole.
        Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Statement& Bind(int index, int64_t number) {
        Check(sqlite3_bind_int64(statement_, index, number));
        return *this;
    }
    Statement& Bind(int index, double number) {
        Check(sqlite3_bind_double(statement_, index, number));
        return *this;
    }
    /// Steps once; true while a row is available.
    bool Step() {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        if (code != SQLITE_DONE) store_.Throw(code, "step");
        return false;
    }
    std::string Text(int column) const {
        // The text is fetched before its length: sqlite3_column_bytes then reports the size of
        // this UTF-8 form. An SQL NULL reads as an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement_, column));
    }

private:
    void Check(int code) const {
        if (code != SQLITE_OK) store_.Throw(code, "bind");
    }

    const SqliteRowStore& store_;
    sqlite3_stmt* statement_ = nullptr;
};

SqliteRowStore::SqliteRowStore(const std::filesystem::path& path) {
    if (path != ":memory:" && path.has_parent_path()) {
        std::error_code ignored;  // a failure shows as the open failing below
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // NOMUTEX leaves out SQLite's own lock around the connection, so the rule of one thread at a
    // time has to be kept by the caller.
    const int code = sqlite3_open_v2(path.string().c_str(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first, because closing frees it.
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbStoreError("cannot open " + path.string() + ": " + why);
    }
    // Set before the first statement, so that the switch to WAL below also waits for other
    // processes.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        // Reading the journal mode also proves the file is a database.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    } catch (const DbStoreError& error) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbStoreError(path.string() + " is not a usable database: " + error.what());
    }
}

SqliteRowStore::~SqliteRowStore() {
    sqlite3_close_v2(db_);
}

void SqliteRowStore::Throw(int code, const std::string& step) const {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 517 & 0xFF = 5, which is SQLITE_BUSY.
    const int base = code & 0xFF;
    // A lock held by another process past the busy timeout: the transaction may succeed when run again.
    const bool retryable = base == SQLITE_BUSY || base == SQLITE_LOCKED;
    throw DbStoreError("SQLite " + step + " failed: " + sqlite3_errmsg(db_), retryable);
}

// Runs every statement in sql, separated by semicolons, and stops at the first that fails; the
// ones before it have taken effect unless a transaction around them is rolled back.
void SqliteRowStore::Exec(const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before it is freed and before the throw.
        const std::string why = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        const int base = code & 0xFF;
        throw DbStoreError("SQLite failed: " + why, base == SQLITE_BUSY || base == SQLITE_LOCKED);
    }
}

void SqliteRowStore::CreateSchema() {
    Exec(kSchema);
}

void SqliteRowStore::Begin(bool write) {
    // IMMEDIATE takes the write lock at once, so two writers never both read and then collide at commit.
    Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
    // Set only once BEGIN has succeeded; after a failed one Rollback finds nothing to do.
    inTransaction_ = true;
}

void SqliteRowStore::Commit() {
    // If this throws, for example because the database is busy, the flag stays set and Rollback
    // can still end the transaction.
    Exec("COMMIT");
    inTransaction_ = false;
}

void SqliteRowStore::Rollback() noexcept {
    if (!inTransaction_) return;
    inTransaction_ = false;
    // Calls SQLite directly because Exec may throw, which would end the program in a noexcept
    // function. The result is ignored: after some errors SQLite has already rolled back by itself,
    // and this command then merely fails.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteRowStore::Savepoint() {
    Exec("SAVEPOINT one_write");
}

void SqliteRowStore::ReleaseSavepoint() {
    Exec("RELEASE one_write");
}

void SqliteRowStore::RollbackToSavepoint() {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place; without the RELEASE the
    // next Savepoint would nest inside it.
    Exec("ROLLBACK TO one_write; RELEASE one_write");
}

std::optional<std::string> SqliteRowStore::Get(const std::string& path) {
    Statement select(*this, "SELECT value FROM nodes WHERE path = ?1");
    select.Bind(1, path);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

// For "a" this takes "a" itself and the range from "a/" up to but not including "a0": "a/b" and
// "a/b/c" are in, "a-b" and "ab" are out. The root needs its own statement, as its range would
// start at "/" and no path begins with a slash.
std::vector<StoredRow> SqliteRowStore::ListUnder(const std::string& path) {
    // A range on the key instead of LIKE, whose wildcards '_' and '%' could appear in keys; '0' follows '/'.
    Statement select(*this, path.empty() ? "SELECT path, value FROM nodes ORDER BY path"
                                         : "SELECT path, value FROM nodes WHERE path = ?1 OR (path >= ?2 AND "
                                           "path < ?3) ORDER BY path");
    // The statement for the root has no parameters, and binding one that does not exist is an
    // error.
    if (!path.empty()) select.Bind(1, path).Bind(2, path + "/").Bind(3, path + "0");
    std::vector<StoredRow> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Text(1)});
    return rows;
}

// Replaces the row in place when the path exists, sort columns included, since they must match the
// new value for ChildrenByIndex. It does not look for rows above or below path; keeping rows from
// nesting is up to the caller.
void SqliteRowStore::Put(const std::string& path, const std::string& parent, const std::string& value,
                         const SortKey& key) {
    Statement upsert(*this,
                     "INSERT INTO nodes (path, parent, value, ord_rank, ord_num, ord_str) VALUES (?1, ?2, ?3, ?4, ?5, "
                     "?6) ON CONFLICT(path) DO UPDATE SET parent = excluded.parent, value = excluded.value, "
                     "ord_rank = excluded.ord_rank, ord_num = excluded.ord_num, ord_str = excluded.ord_str");
    // The cast selects the int64_t overload of Bind.
    upsert.Bind(1, path).Bind(2, parent).Bind(3, value).Bind(4, static_cast<int64_t>(key.rank));
    upsert.Bind(5, key.number).Bind(6, key.text).Step();
}

bool SqliteRowStore::Delete(const std::string& path) {
    // RETURNING yields a row for each one deleted, so a step that finds a row means something was
    // removed.
    Statement erase(*this, "DELETE FROM nodes WHERE path = ?1 RETURNING path");
    erase.Bind(1, path);
    bool removed = false;
    while (erase.Step()) removed = true;
    return removed;
}

// Uses the same range as ListUnder, so both agree on what lies below a path. SQLite promises no
// order for RETURNING, so the removed paths may come in any order.
std::vector<std::string> SqliteRowStore::DeleteUnder(const std::string& path) {
    Statement erase(*this, path.empty() ? "DELETE FROM nodes RETURNING path"
                                        : "DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3) "
                                          "RETURNING path");
    if (!path.empty()) erase.Bind(1, path).Bind(2, path + "/").Bind(3, path + "0");
    std::vector<std::string> removed;
    while (erase.Step()) removed.push_back(erase.Text(0));
    return removed;
}

std::vector<StoredRow> SqliteRowStore::ChildrenByIndex(const std::string& parent, int64_t limit) {
    Statement select(*this,
                     "SELECT path, value FROM nodes WHERE parent = ?1 "
                     "ORDER BY ord_rank, ord_num, ord_str, path LIMIT ?2");
    // SQLite reads a negative LIMIT as no limit at all, and 0 gives no rows.
    select.Bind(1, parent).Bind(2, limit);
    std::vector<StoredRow> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Text(1)});
    return rows;
}

// Sorts by a value inside each row's JSON, which the index does not cover, so all rows of the
// parent are examined before the limit applies. A row without that child gets rank 0 and comes
// first, together with null.
std::vector<StoredRow> SqliteRowStore::ChildrenByChild(const std::string& parent, const DbPath& child, int64_t limit) {
    // Keys are letters, digits, '-' and '_', so quoting each as a JSON path label is exact.
    std::string jsonPath = "$";
    // The child "a/b" becomes $."a"."b"; an empty path leaves "$", the whole value. The quotes are
    // needed for keys containing '-'.
    for (const std::string& key : child.Keys()) jsonPath += ".\"" + key + "\"";
    Statement select(*this, kChildrenByChild);
    select.Bind(1, parent).Bind(2, jsonPath).Bind(3, limit);
    std::vector<StoredRow> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Text(1)});
    return rows;
}

std::optional<std::string> SqliteRowStore::GetMeta(const std::string& key) {
    Statement select(*this, "SELECT value FROM meta WHERE key = ?1");
    select.Bind(1, key);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

// Lives in a table of its own, so DeleteUnder("") leaves it alone, yet it commits or rolls back
// with the transaction around it.
void SqliteRowStore::SetMeta(const std::string& key, const std::string& value) {
    Statement upsert(*this,
                     "INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                     "excluded.value");
    upsert.Bind(1, key).Bind(2, value).Step();
}

}  // namespace engine::db
