#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/SqliteSettingsFile.h"

namespace engine {

/// Settings kept in a SQLite file. Reads come from a cache; every write is committed before the setter returns.
/// A write that fails (full disk, read-only folder, a file locked by another program) is kept in memory, stays
/// readable, and is written again with the next write and by RetryUnsaved(). A file found damaged, at the start
/// or by a write, is moved to "<path>.damaged-<unix time>" and a fresh file is started holding every value the
/// store knows. A file that cannot be opened (no access, not a regular file) is left where it is: the store runs
/// in memory and creates the file later if it can, but never writes over a file whose content it never read.
/// Not thread-safe by design: the game touches settings from the main thread only.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Receives one line for each problem and each recovery; the default is the log (warn).
    using Log = std::function<void(const std::string&)>;

    /// Opens or creates the store at path (parent folders are created; ":memory:" keeps it in memory).
    explicit SqliteSettingsStore(std::filesystem::path path, Log log = {});
    /// Closes the file; every write that returned true is already on the device.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore(SqliteSettingsStore&&) = delete;
    SqliteSettingsStore& operator=(SqliteSettingsStore&&) = delete;

    /// Whether the key exists.
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    /// The int under key, or defaultValue.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    /// Saves an int; false when it could not be kept on the device (it stays readable and unsaved).
    bool SetInt(std::string_view key, int value) override;
    /// The string under key, or defaultValue.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    /// Saves a string; false when it could not be kept on the device (it stays readable and unsaved).
    bool SetString(std::string_view key, std::string_view value) override;
    /// Removes the key; false when the removal could not be kept on the device (it stays unsaved).
    bool DeleteKey(std::string_view key) override;
    /// All keys in ascending order.
    [[nodiscard]] std::vector<std::string> Keys() const override;
    /// Every entry in ascending key order.
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;

    /// Whether some value or removal is not yet on the device.
    [[nodiscard]] bool HasUnsaved() const override;
    /// The keys not yet on the device, in ascending order.
    [[nodiscard]] std::vector<std::string> UnsavedKeys() const override;
    /// Why they are not; empty while everything is saved.
    [[nodiscard]] std::string SaveError() const override;
    /// Writes every unsaved key now (opening or creating the file first if there is none); true when all are kept.
    bool RetryUnsaved() override;
    /// Starts a group of writes that reach the file in one transaction.
    void BeginBatch() override;
    /// Ends the group; the outermost end writes it, true when everything is kept.
    bool EndBatch() override;

    /// The most recent problem (open, recovery or write), kept after it is over; empty if there was none.
    [[nodiscard]] std::string LastError() const;
    /// Whether a damaged file was moved aside (at the start or later).
    [[nodiscard]] bool Recovered() const;
    /// Where the damaged file was moved, or empty if nothing was moved.
    [[nodiscard]] const std::filesystem::path& DamagedCopyPath() const;
    /// Whether a file is open; when false, values live only in memory until a retry can open or create one.
    [[nodiscard]] bool IsPersistent() const;

private:
    bool Save(std::string_view key);
    bool Flush();
    bool OpenLater();
    bool Recover(const std::string& reason);
    void MarkAllUnsaved();
    void Report(const std::string& problem);
    void ClearSaveError();
    [[nodiscard]] bool IsUnsaved(std::string_view key) const;

    SqliteSettingsFile file_;
    MemorySettingsStore cache_;
    // Keys whose state in the cache (a value, or its absence) is not yet in the file.
    std::set<std::string, std::less<>> unsaved_;
    std::string saveError_;
    std::string lastError_;
    Log log_;
    int batchDepth_ = 0;
    bool recovered_ = false;
    // A file appeared that holds data this run never read: it is not written over, so retries stop.
    bool keepOffFile_ = false;
};

}  // namespace engine
