#include "engine/data/SqliteSettingsFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMemoryPath = ":memory:";
// Long enough to ride out a tool briefly reading the file, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 100;
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// DELETE journaling keeps the store a single file that stays readable from a read-only folder (WAL would need
// its side files there). EXTRA also syncs the folder after the journal is removed, so a commit survives power loss.
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kColumns = "SELECT name FROM pragma_table_info('kv') ORDER BY cid";
constexpr std::array<std::string_view, 3> kExpectedColumns = {"key", "kind", "value"};
constexpr const char* kSelectAll = "SELECT key, kind, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM kv WHERE key = ?1";

// Only these codes say the file's content is unusable; busy, full, read-only or no access are states of the
// moment, and the file must stay where it is for when they pass.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(text), bytes);
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: the view outlives the step, and bindings are cleared right after it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

const char* KindName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

void SqliteSettingsFile::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteSettingsFile::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsFile::SqliteSettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

SqliteSettingsFile::~SqliteSettingsFile() = default;

bool SqliteSettingsFile::IsInMemory() const {
    return path_ == kMemoryPath;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Fail(int code, std::string_view step) {
    const char* detail = db_ != nullptr ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    error_ = std::string(step) + " failed for " + path_.string() + ": " + detail;
    std::error_code ec;
    return IsDamage(code) && !IsInMemory() && fs::is_regular_file(path_, ec) ? Outcome::Damaged : Outcome::Failed;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::CheckKind() {
    if (IsInMemory()) return Outcome::Done;
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path_, ec);
    if (link.type() == fs::file_type::not_found) return Outcome::Done;  // created below
    if (ec) {
        error_ = "cannot look at the settings file " + path_.string() + ": " + ec.message();
        return Outcome::Failed;
    }
    const fs::file_status target = fs::is_symlink(link) ? fs::status(path_, ec) : link;
    if (target.type() == fs::file_type::not_found) {
        // Creating the file at the far end of a broken link would put the player's data somewhere unexpected.
        error_ = "the settings file " + path_.string() + " is a link to nothing; it is left as it is";
        return Outcome::Failed;
    }
    if (!fs::is_regular_file(target)) {
        // SQLite would block on a pipe and write into the void of a device: only regular files hold settings.
        error_ = "the settings file " + path_.string() + " is " + KindName(target.type()) + ", not a regular file";
        return Outcome::Failed;
    }
    return Outcome::Done;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Exec(const char* sql, std::string_view step) {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Outcome::Done : Fail(rc, step);
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Prepare(const char* sql, std::string_view step,
                                                        StatementPtr& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc == SQLITE_OK) return Outcome::Done;
    statement.reset();
    return Fail(rc, step);
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Connect() {
    if (!IsInMemory() && path_.has_parent_path()) {
        std::error_code ec;  // a failure here shows up as a clearer open error just below
        fs::create_directories(path_.parent_path(), ec);
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a handle is returned even on failure and must be closed
    if (rc != SQLITE_OK) return Fail(rc, "opening the settings file");
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    return Exec(kPragmas, "configuring the settings file");
}

SqliteSettingsFile::Outcome SqliteSettingsFile::CheckTable() {
    if (const Outcome o = Exec(kCreateTable, "creating the settings table"); o != Outcome::Done) return o;
    StatementPtr columns;
    if (const Outcome o = Prepare(kColumns, "reading the settings table's columns", columns); o != Outcome::Done) {
        return o;
    }
    size_t count = 0;
    bool matches = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        matches = matches && count < kExpectedColumns.size() && ColumnText(columns.get(), 0) == kExpectedColumns[count];
        ++count;
    }
    if (rc != SQLITE_DONE) return Fail(rc, "reading the settings table's columns");
    if (!matches || count != kExpectedColumns.size()) {
        // Another program's table under the same name: this file cannot hold the game's settings.
        error_ = "the settings file " + path_.string() + " holds a table kv that is not a settings table";
        return Outcome::Damaged;
    }
    return Outcome::Done;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::ReadRows(MemorySettingsStore& rows) {
    StatementPtr select;
    if (const Outcome o = Prepare(kSelectAll, "reading the settings", select); o != Outcome::Done) return o;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const std::string_view key = ColumnText(select.get(), 0);
        const int kind = sqlite3_column_int(select.get(), 1);
        if (kind == kKindInt) {
            // A value edited in from outside may not fit an int; clamp rather than wrap.
            const sqlite3_int64 value =
                std::clamp<sqlite3_int64>(sqlite3_column_int64(select.get(), 2), std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
            rows.SetInt(key, static_cast<int>(value));
        } else if (kind == kKindString) {
            rows.SetString(key, ColumnText(select.get(), 2));
        }
        // Rows of any other kind come from a newer build; they are left in the file untouched.
    }
    return rc == SQLITE_DONE ? Outcome::Done : Fail(rc, "reading the settings");
}

SqliteSettingsFile::Outcome SqliteSettingsFile::CheckIntegrity() {
    // SQLite reads past some damage (a row pointing outside its page, an index missing rows) and even takes
    // writes into it that a later start may not find again, so a file is checked whole before it is trusted.
    // The rows read before the check still go into the fresh file. A settings file is small: this is quick.
    StatementPtr check;
    if (const Outcome o = Prepare("PRAGMA integrity_check(1)", "checking the settings file", check);
        o != Outcome::Done) {
        return o;
    }
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Fail(rc, "checking the settings file");
    const std::string_view verdict = ColumnText(check.get(), 0);
    if (verdict == "ok") return Outcome::Done;
    error_ = "the settings file " + path_.string() + " fails its check: " + std::string(verdict);
    return Outcome::Damaged;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Open(MemorySettingsStore& rows) {
    Close();
    Outcome outcome = CheckKind();
    if (outcome == Outcome::Done) outcome = Connect();
    if (outcome == Outcome::Done) outcome = CheckTable();
    if (outcome == Outcome::Done) outcome = Prepare(kUpsert, "preparing the settings writer", upsert_);
    if (outcome == Outcome::Done) outcome = Prepare(kErase, "preparing the settings eraser", erase_);
    if (outcome == Outcome::Done) outcome = ReadRows(rows);
    if (outcome == Outcome::Done) outcome = CheckIntegrity();
    if (outcome != Outcome::Done) Close();
    return outcome;
}

SqliteSettingsFile::Outcome SqliteSettingsFile::WriteKey(const MemorySettingsStore& values, std::string_view key) {
    const std::optional<SettingKind> kind = values.KindOf(key);
    sqlite3_stmt* statement = kind ? upsert_.get() : erase_.get();
    const std::string text = kind == SettingKind::String ? values.GetString(key) : std::string();
    int rc = BindText(statement, 1, key);
    if (kind && rc == SQLITE_OK) {
        const bool isInt = *kind == SettingKind::Int;
        rc = sqlite3_bind_int(statement, 2, isInt ? kKindInt : kKindString);
        if (rc == SQLITE_OK)
            rc = isInt ? sqlite3_bind_int(statement, 3, values.GetInt(key)) : BindText(statement, 3, text);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return Outcome::Done;
    return Fail(rc, "saving setting '" + std::string(key) + "'");
}

SqliteSettingsFile::Outcome SqliteSettingsFile::Write(const MemorySettingsStore& values,
                                                      const std::set<std::string, std::less<>>& keys) {
    if (db_ == nullptr) {
        error_ = "the settings file " + path_.string() + " is not open";
        return Outcome::Failed;
    }
    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than halfway through.
    Outcome outcome = Exec("BEGIN IMMEDIATE", "starting to save the settings");
    for (auto it = keys.begin(); outcome == Outcome::Done && it != keys.end(); ++it) outcome = WriteKey(values, *it);
    if (outcome == Outcome::Done) outcome = Exec("COMMIT", "saving the settings");
    if (outcome != Outcome::Done) RollBack();
    return outcome;
}

std::string SqliteSettingsFile::ReadPragma(std::string_view name) const {
    if (db_ == nullptr) return {};
    const std::string sql = "PRAGMA " + std::string(name);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return {};
    const StatementPtr statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? std::string(ColumnText(raw, 0)) : std::string();
}

void SqliteSettingsFile::RollBack() {
    // A failed statement or commit may leave the transaction open (or SQLite may have ended it already).
    if (db_ != nullptr && sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteSettingsFile::Close() {
    upsert_.reset();
    erase_.reset();
    db_.reset();
}

bool SqliteSettingsFile::MoveAside() {
    if (IsInMemory()) return false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    fs::path target = path_.string() + ".damaged-" + stamp;
    std::error_code ec;
    for (int attempt = 1; fs::exists(fs::symlink_status(target, ec)); ++attempt) {
        target = path_.string() + ".damaged-" + stamp + "." + std::to_string(attempt);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        error_ = "could not move " + path_.string() + " aside: " + ec.message();
        return false;
    }
    damagedCopyPath_ = target;
    // A leftover journal belongs to the damaged file: keep it next to the copy so the pair stays consistent.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path side = path_.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return true;
}

}  // namespace engine
