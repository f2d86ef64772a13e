#include "engine/data/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>

namespace engine {

namespace {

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
constexpr const char* kSelectAll = "SELECT key, kind, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM kv WHERE key = ?1";

// Codes that mean the file itself is unusable (as opposed to busy, full or read-only right now).
bool IsDamage(int code) {
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_ERROR:  // e.g. a foreign table named kv with other columns
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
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

}  // namespace

void SqliteSettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteSettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path) : path_(std::move(path)) {
    OpenOutcome outcome = OpenDatabase();
    if (outcome == OpenOutcome::Damaged) {
        const std::string reason = lastError_;
        CloseDatabase();
        if (MoveDamagedFileAside()) {
            recovered_ = true;
            outcome = OpenDatabase();
            const std::string fresh = outcome == OpenOutcome::Open ? "started a fresh store" : lastError_;
            lastError_ = "settings file " + path_.string() + " was damaged (" + reason + "); moved to " +
                         damagedCopyPath_.string() + "; " + fresh;
        }
    }
    if (outcome != OpenOutcome::Open) {
        CloseDatabase();
        unavailableReason_ = lastError_;
    }
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

SqliteSettingsStore::OpenOutcome SqliteSettingsStore::Fail(int code, std::string_view step) {
    const char* detail = db_ != nullptr ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    lastError_ = std::string(step) + " failed for " + path_.string() + ": " + detail;
    std::error_code ec;
    const bool fileExists = path_ != kMemoryPath && std::filesystem::is_regular_file(path_, ec);
    return IsDamage(code) && fileExists ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
}

bool SqliteSettingsStore::Exec(const char* sql, std::string_view step, OpenOutcome& outcome) {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) outcome = Fail(rc, step);
    return rc == SQLITE_OK;
}

SqliteSettingsStore::StatementPtr SqliteSettingsStore::Prepare(const char* sql, std::string_view step,
                                                               OpenOutcome& outcome) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) {
        outcome = Fail(rc, step);
        statement.reset();
    }
    return statement;
}

SqliteSettingsStore::OpenOutcome SqliteSettingsStore::OpenDatabase() {
    if (path_ != kMemoryPath && path_.has_parent_path()) {
        std::error_code ec;  // a failure here shows up as a clearer open error just below
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a handle is returned even on failure and must be closed
    if (rc != SQLITE_OK) return Fail(rc, "opening the settings file");
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

    OpenOutcome outcome = OpenOutcome::Open;
    if (!Exec(kPragmas, "configuring the settings file", outcome)) return outcome;
    if (!Exec(kCreateTable, "creating the settings table", outcome)) return outcome;
    upsert_ = Prepare(kUpsert, "preparing the settings writer", outcome);
    if (!upsert_) return outcome;
    erase_ = Prepare(kErase, "preparing the settings eraser", outcome);
    if (!erase_) return outcome;
    if (!LoadCache(outcome)) return outcome;
    return OpenOutcome::Open;
}

bool SqliteSettingsStore::LoadCache(OpenOutcome& outcome) {
    const StatementPtr select = Prepare(kSelectAll, "reading the settings", outcome);
    if (!select) return false;
    cache_.Clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const std::string_view key = ColumnText(select.get(), 0);
        const int kind = sqlite3_column_int(select.get(), 1);
        if (kind == kKindInt) {
            // A value edited in from outside may not fit an int; clamp rather than wrap.
            const sqlite3_int64 value =
                std::clamp<sqlite3_int64>(sqlite3_column_int64(select.get(), 2), std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
            cache_.SetInt(key, static_cast<int>(value));
        } else if (kind == kKindString) {
            cache_.SetString(key, ColumnText(select.get(), 2));
        }
        // Rows of any other kind come from a newer build; they are left in the file untouched.
    }
    if (rc != SQLITE_DONE) {
        outcome = Fail(rc, "reading the settings");
        cache_.Clear();
        return false;
    }
    return true;
}

void SqliteSettingsStore::CloseDatabase() {
    upsert_.reset();
    erase_.reset();
    db_.reset();
}

bool SqliteSettingsStore::MoveDamagedFileAside() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::path target = path_.string() + ".damaged-" + stamp;
    std::error_code ec;
    for (int attempt = 1; std::filesystem::exists(target, ec); ++attempt) {
        target = path_.string() + ".damaged-" + stamp + "." + std::to_string(attempt);
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        lastError_ += "; could not move it aside: " + ec.message();
        return false;
    }
    damagedCopyPath_ = target;
    // A leftover journal belongs to the damaged file: keep it next to the copy so the pair stays consistent.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path side = path_.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target.string() + suffix, ec);
    }
    return true;
}

bool SqliteSettingsStore::Finish(sqlite3_stmt* statement, int bindCode, std::string_view action, std::string_view key) {
    const int rc = bindCode == SQLITE_OK ? sqlite3_step(statement) : bindCode;
    if (rc != SQLITE_DONE) {
        const char* detail = bindCode == SQLITE_OK ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(bindCode);
        lastError_ = "cannot " + std::string(action) + " setting '" + std::string(key) + "' in " + path_.string() +
                     ": " + detail;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SqliteSettingsStore::Upsert(std::string_view key, int kind, int intValue, std::string_view stringValue) {
    if (db_ == nullptr) {
        lastError_ = "cannot save setting '" + std::string(key) + "': " + unavailableReason_;
        return false;
    }
    sqlite3_stmt* statement = upsert_.get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kind);
    if (rc == SQLITE_OK) {
        rc = kind == kKindInt ? sqlite3_bind_int(statement, 3, intValue) : BindText(statement, 3, stringValue);
    }
    return Finish(statement, rc, "save", key);
}

void SqliteSettingsStore::NoteSaved(std::string_view key, bool saved) {
    const auto it = unsavedKeys_.find(key);
    if (saved && it != unsavedKeys_.end()) unsavedKeys_.erase(it);
    if (!saved && it == unsavedKeys_.end()) unsavedKeys_.emplace(key);
}

bool SqliteSettingsStore::IsUnsaved(std::string_view key) const {
    return unsavedKeys_.contains(key);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return cache_.GetString(key, defaultValue);
}

bool SqliteSettingsStore::SetInt(std::string_view key, int value) {
    // Games often set the same value every frame; skip the synced write when the file already has it.
    if (cache_.HoldsInt(key, value) && !IsUnsaved(key)) return true;
    const bool saved = Upsert(key, kKindInt, value, {});
    cache_.SetInt(key, value);
    NoteSaved(key, saved);
    return saved;
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    if (cache_.HoldsString(key, value) && !IsUnsaved(key)) return true;
    const bool saved = Upsert(key, kKindString, 0, value);
    cache_.SetString(key, value);
    NoteSaved(key, saved);
    return saved;
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
    if (!cache_.HasKey(key) && !IsUnsaved(key)) return true;
    bool saved = false;
    if (db_ == nullptr) {
        lastError_ = "cannot delete setting '" + std::string(key) + "': " + unavailableReason_;
    } else {
        saved = Finish(erase_.get(), BindText(erase_.get(), 1, key), "delete", key);
    }
    cache_.DeleteKey(key);
    NoteSaved(key, saved);
    return saved;
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    return cache_.Keys();
}

std::vector<SettingEntry> SqliteSettingsStore::Entries() const {
    return cache_.Entries();
}

std::string SqliteSettingsStore::LastError() const {
    return lastError_;
}

bool SqliteSettingsStore::Recovered() const {
    return recovered_;
}

const std::filesystem::path& SqliteSettingsStore::DamagedCopyPath() const {
    return damagedCopyPath_;
}

bool SqliteSettingsStore::IsPersistent() const {
    return db_ != nullptr;
}

}  // namespace engine
