#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/SqliteSettingsFile.h"

namespace engine {

/// Settings kept in a SQLite file. Reads come from a cache. Each write is committed and synced to the device
/// (SQLite's EXTRA level), either before the setter returns or, with SaveThread::Worker, on a thread of the
/// store's own, so a frame never waits for the disk; either way a key counts as kept only once its commit is on
/// the device, and until then it is listed by UnsavedKeys(). A write that fails (full disk, read-only folder, a file
/// locked by another program) is kept in memory, stays readable, and is written again with the next write and by
/// RetryUnsaved(). A file found damaged, at the start or by a write, is moved to "<path>.damaged-<unix time>" and a
/// fresh file is started holding every value the store knows. A file that cannot be opened (no access, not a regular
/// file) is left where it is: the store runs in memory and creates the file later if it can, but never writes over a
/// file whose content it never read. Its calls come from one thread (the game's); the worker, if any, is the store's
/// own business.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Receives one line for each problem and each recovery; the default is the log (warn). With a worker it is
    /// called on the worker's thread, one call at a time.
    using Log = std::function<void(const std::string&)>;
    /// Where the commit and its sync happen: in the setter's call, or on the store's worker thread.
    enum class SaveThread { Caller, Worker };

    /// Opens or creates the store at path (parent folders are created; ":memory:" keeps it in memory). The file
    /// is opened (and a damaged one set aside) in this call on either thread setting.
    explicit SqliteSettingsStore(std::filesystem::path path, Log log = {}, SaveThread saveThread = SaveThread::Caller);
    /// Finishes the writes asked for (the worker's last one included) and closes the file.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore(SqliteSettingsStore&&) = delete;
    SqliteSettingsStore& operator=(SqliteSettingsStore&&) = delete;

    /// Whether the key exists.
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    /// The int under key, or defaultValue.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    /// Saves an int; false when it could not be kept on the device (it stays readable and unsaved). With a worker
    /// the write is only under way when this returns: false then means the last write failed and the store is
    /// still failing.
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

    /// Whether some value or removal is not on the device because a write failed (with a worker, a write still
    /// under way and not yet failed does not count).
    [[nodiscard]] bool HasUnsaved() const override;
    /// The keys not yet on the device (failed, or with a worker still under way), in ascending order.
    [[nodiscard]] std::vector<std::string> UnsavedKeys() const override;
    /// Why they are not; empty while everything is saved.
    [[nodiscard]] std::string SaveError() const override;
    /// Writes every unsaved key now (opening or creating the file first if there is none); true when all are kept.
    /// With a worker it asks the worker to and returns whether nothing is unsaved at this moment.
    bool RetryUnsaved() override;
    /// Returns once every write asked for so far has been tried; true when nothing is left unsaved.
    bool WaitForWrites() override;
    /// Starts a group of writes that reach the file in one transaction.
    void BeginBatch() override;
    /// Ends the group; the outermost end writes it, true when everything is kept.
    bool EndBatch() override;

    /// The most recent problem (open, recovery or write), kept after it is over; empty if there was none.
    [[nodiscard]] std::string LastError() const;
    /// Whether a damaged file was moved aside (at the start or later).
    [[nodiscard]] bool Recovered() const;
    /// Where the damaged file was moved, or empty if nothing was moved.
    [[nodiscard]] std::filesystem::path DamagedCopyPath() const;
    /// Whether a file is open; when false, values live only in memory until a retry can open or create one.
    [[nodiscard]] bool IsPersistent() const;

private:
    /// The unsaved keys' states as they were when a write began, and the change each key had reached.
    struct WriteSet {
        MemorySettingsStore values;
        std::set<std::string, std::less<>> keys;
        std::map<std::string, uint64_t, std::less<>> changes;
    };

    bool Save();
    bool AskForWrite();
    bool Flush();
    bool OpenLater();
    bool Recover(const std::string& reason);
    void WorkerLoop();
    // The helpers below expect mutex_ to be held.
    [[nodiscard]] WriteSet TakeWriteSet() const;
    void MarkChanged(std::string_view key);
    void MarkAllUnsaved();
    void Report(const std::string& problem);
    void ClearSaveError();
    void PublishState();
    [[nodiscard]] bool IsUnsaved(std::string_view key) const;

    SqliteSettingsFile file_;  // with a worker, used only on the worker's thread once the constructor is done
    // Written on the caller's thread under mutex_; read there freely and by the worker under mutex_.
    MemorySettingsStore cache_;
    mutable std::mutex mutex_;  // guards what follows up to the worker's fields
    // Keys whose state in the cache (a value, or its absence) is not yet on the device, each with the number of
    // its latest change: a write that took an older change leaves the key unsaved.
    std::map<std::string, uint64_t, std::less<>> unsaved_;
    uint64_t changes_ = 0;
    // While a group is open, changes after batchStart_ belong to it and wait for its end, even when a worker
    // takes up a write asked for before the group began.
    bool inBatch_ = false;
    uint64_t batchStart_ = 0;
    std::string saveError_;
    std::string lastError_;
    std::filesystem::path damagedCopy_;
    bool recovered_ = false;
    bool persistent_ = false;
    Log log_;
    // What HasUnsaved() answers, kept up to date under mutex_ so the per-frame question takes no lock.
    std::atomic<bool> failing_{false};
    int batchDepth_ = 0;  // the caller's thread only
    // A file appeared that holds data this run never read: it is not written over, so retries stop.
    bool keepOffFile_ = false;  // the writing thread only

    // The worker: asked to write by writeAsked_, counts the asks it has answered so WaitForWrites() can wait.
    const bool onWorker_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    bool writeAsked_ = false;
    bool stopping_ = false;
    uint64_t asks_ = 0;
    uint64_t answeredAsks_ = 0;
    std::thread worker_;  // last: started when everything above is ready
};

}  // namespace engine
