#include "engine/data/SqliteSettingsStore.h"

#include "engine/log/Log.h"

namespace engine {

using Outcome = SqliteSettingsFile::Outcome;
using Lock = std::unique_lock<std::mutex>;

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, Log log, SaveThread saveThread)
    : file_(std::move(path)), log_(std::move(log)), onWorker_(saveThread == SaveThread::Worker) {
    if (!log_) log_ = [](const std::string& line) { log::Warn("settings", line); };
    MemorySettingsStore rows;
    const Outcome outcome = file_.Open(rows);
    if (outcome == Outcome::Done) {
        cache_ = std::move(rows);
        persistent_ = true;
    } else if (outcome == Outcome::Failed) {
        lastError_ = file_.Error() + "; the game runs on without saving until it can be written";
        log_(lastError_);
    } else {
        // Damaged: whatever rows could still be read go into the fresh file (the damaged one is kept as it was).
        cache_ = std::move(rows);
        if (Recover(file_.Error())) Flush();
    }
    if (onWorker_) worker_ = std::thread([this] { WorkerLoop(); });
}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (!worker_.joinable()) return;
    {
        const Lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

// ---------------------------------------------------------------- the worker

void SqliteSettingsStore::WorkerLoop() {
    Lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return writeAsked_ || stopping_; });
        if (!writeAsked_) return;  // stopping, with every ask answered
        writeAsked_ = false;
        const uint64_t taken = asks_;
        lock.unlock();
        Flush();
        lock.lock();
        answeredAsks_ = taken;
        answered_.notify_all();
    }
}

bool SqliteSettingsStore::AskForWrite() {
    if (!onWorker_) return Flush();
    bool ok = false;
    {
        const Lock lock(mutex_);
        writeAsked_ = true;
        ++asks_;
        ok = saveError_.empty();
    }
    wake_.notify_one();
    return ok;
}

bool SqliteSettingsStore::WaitForWrites() {
    if (onWorker_) {
        Lock lock(mutex_);
        const uint64_t target = asks_;
        answered_.wait(lock, [&] { return answeredAsks_ >= target; });
        return unsaved_.empty();
    }
    return !HasUnsaved();
}

// ---------------------------------------------------------------- writing

bool SqliteSettingsStore::Recover(const std::string& reason) {
    file_.Close();
    const std::string path = file_.Path().string();
    const bool moved = file_.MoveAside();
    MemorySettingsStore fresh;
    const Outcome outcome = moved ? file_.Open(fresh) : Outcome::Failed;
    const Lock lock(mutex_);
    persistent_ = outcome == Outcome::Done;
    if (!moved) {
        lastError_ = "settings file " + path + " is damaged (" + reason + "); " + file_.Error();
        log_(lastError_);
        MarkAllUnsaved();
        return false;
    }
    recovered_ = true;
    damagedCopy_ = file_.DamagedCopyPath();
    lastError_ = "settings file " + path + " was damaged (" + reason + "); moved to " + damagedCopy_.string() + "; " +
                 (outcome == Outcome::Done ? "started a fresh store" : file_.Error());
    log_(lastError_);
    MarkAllUnsaved();  // the fresh file is empty: everything the store holds must be written into it
    return outcome == Outcome::Done;
}

void SqliteSettingsStore::MarkAllUnsaved() {
    for (const std::string& key : cache_.Keys()) MarkChanged(key);
}

void SqliteSettingsStore::MarkChanged(std::string_view key) {
    const uint64_t change = ++changes_;
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
        it->second = change;
    } else {
        unsaved_.emplace(key, change);
    }
    PublishState();
}

bool SqliteSettingsStore::OpenLater() {
    if (keepOffFile_) return false;  // the reason was reported when it was found
    MemorySettingsStore rows;
    const Outcome outcome = file_.Open(rows);
    if (outcome == Outcome::Damaged) {
        if (Recover(file_.Error())) return true;
        const Lock lock(mutex_);
        Report(lastError_);
        return false;
    }
    if (outcome == Outcome::Failed) {
        const Lock lock(mutex_);
        Report(file_.Error());
        return false;
    }
    const Lock lock(mutex_);
    if (!rows.Keys().empty()) {
        // The values in memory were made without this data (the game started on defaults): writing them would
        // replace the player's real progress. The file stays as it is for the next start.
        file_.Close();
        keepOffFile_ = true;
        Report("the settings file " + file_.Path().string() +
               " could not be read when the game started and now holds data this run never saw; it is left as it "
               "is and this run's changes are kept only in memory");
        return false;
    }
    persistent_ = true;
    lastError_ = "the settings file " + file_.Path().string() + " can be written now";
    log_(lastError_);
    return true;
}

SqliteSettingsStore::WriteSet SqliteSettingsStore::TakeWriteSet() const {
    WriteSet set;
    for (const auto& [key, change] : unsaved_) {
        if (inBatch_ && change > batchStart_) continue;  // half a group never reaches the file on its own
        if (const auto kind = cache_.KindOf(key); kind == SettingKind::Int) {
            set.values.SetInt(key, cache_.GetInt(key));
        } else if (kind == SettingKind::String) {
            set.values.SetString(key, cache_.GetString(key));
        }
        set.keys.insert(key);
        set.changes.emplace(key, change);
    }
    return set;
}

bool SqliteSettingsStore::Flush() {
    // The values are copied under the lock and written without it, so the game's thread goes on setting values
    // while a worker waits for the device.
    {
        const Lock lock(mutex_);
        if (unsaved_.empty()) {
            ClearSaveError();
            return true;
        }
    }
    if (!file_.IsOpen() && !OpenLater()) return false;
    WriteSet set;
    {
        const Lock lock(mutex_);
        set = TakeWriteSet();  // after opening, which may have found the file damaged and marked every key
    }
    if (set.keys.empty()) return true;  // everything unsaved belongs to an open group
    Outcome outcome = file_.Write(set.values, set.keys);
    std::string problem = file_.Error();
    if (outcome == Outcome::Damaged) {
        // Reads may still work while every write fails: the same recovery as a damaged file at the start.
        const bool fresh = Recover(problem);
        if (fresh) {
            {
                const Lock lock(mutex_);
                set = TakeWriteSet();
            }
            outcome = file_.Write(set.values, set.keys);
            problem = file_.Error();
        } else {
            outcome = Outcome::Failed;
            const Lock lock(mutex_);
            problem = lastError_;
        }
    }
    const Lock lock(mutex_);
    if (outcome != Outcome::Done) {
        Report(problem);
        return false;
    }
    // A key changed again since the copy keeps waiting for the write its new change asked for.
    for (const auto& [key, change] : set.changes) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end() && it->second == change) unsaved_.erase(it);
    }
    ClearSaveError();
    PublishState();
    return true;
}

void SqliteSettingsStore::Report(const std::string& problem) {
    if (problem != saveError_) {  // one line per cause, not one per retry
        saveError_ = problem;
        lastError_ = problem;
        log_("progress not saved: " + problem);
    }
    PublishState();
}

void SqliteSettingsStore::ClearSaveError() {
    if (saveError_.empty()) return;
    saveError_.clear();
    log_("every setting is saved again");
    PublishState();
}

void SqliteSettingsStore::PublishState() {
    // Called in the setter itself, a key is unsaved only after its write failed or inside a group; a write on
    // the worker that is merely under way is not a failure yet.
    failing_.store(!unsaved_.empty() && (!onWorker_ || !saveError_.empty()), std::memory_order_release);
}

bool SqliteSettingsStore::Save() {
    return batchDepth_ > 0 || AskForWrite();
}

bool SqliteSettingsStore::IsUnsaved(std::string_view key) const {
    return unsaved_.contains(key);
}

// ---------------------------------------------------------------- the store's calls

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
    {
        const Lock lock(mutex_);
        // Games often set the same value every frame; skip the synced write when the file already has it.
        if (cache_.HoldsInt(key, value) && !IsUnsaved(key)) return true;
        cache_.SetInt(key, value);
        MarkChanged(key);
    }
    return Save();
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    {
        const Lock lock(mutex_);
        if (cache_.HoldsString(key, value) && !IsUnsaved(key)) return true;
        cache_.SetString(key, value);
        MarkChanged(key);
    }
    return Save();
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
    {
        const Lock lock(mutex_);
        if (!cache_.HasKey(key) && !IsUnsaved(key)) return true;
        cache_.DeleteKey(key);
        MarkChanged(key);
    }
    return Save();
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    return cache_.Keys();
}

std::vector<SettingEntry> SqliteSettingsStore::Entries() const {
    return cache_.Entries();
}

bool SqliteSettingsStore::HasUnsaved() const {
    return failing_.load(std::memory_order_acquire);
}

std::vector<std::string> SqliteSettingsStore::UnsavedKeys() const {
    const Lock lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(unsaved_.size());
    for (const auto& entry : unsaved_) keys.push_back(entry.first);
    return keys;
}

std::string SqliteSettingsStore::SaveError() const {
    const Lock lock(mutex_);
    return unsaved_.empty() ? std::string() : saveError_;
}

bool SqliteSettingsStore::RetryUnsaved() {
    // Half a group must never reach the file on its own; the group's end writes it.
    if (batchDepth_ > 0) {
        const Lock lock(mutex_);
        return unsaved_.empty();
    }
    if (!onWorker_) return Flush();
    AskForWrite();
    const Lock lock(mutex_);
    return unsaved_.empty();
}

void SqliteSettingsStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    const Lock lock(mutex_);
    inBatch_ = true;
    batchStart_ = changes_;
}

bool SqliteSettingsStore::EndBatch() {
    if (batchDepth_ == 0) {
        const Lock lock(mutex_);
        return unsaved_.empty();
    }
    if (--batchDepth_ > 0) return true;
    {
        const Lock lock(mutex_);
        inBatch_ = false;
    }
    return AskForWrite();
}

std::string SqliteSettingsStore::LastError() const {
    const Lock lock(mutex_);
    return lastError_;
}

bool SqliteSettingsStore::Recovered() const {
    const Lock lock(mutex_);
    return recovered_;
}

std::filesystem::path SqliteSettingsStore::DamagedCopyPath() const {
    const Lock lock(mutex_);
    return damagedCopy_;
}

bool SqliteSettingsStore::IsPersistent() const {
    const Lock lock(mutex_);
    return persistent_;
}

}  // namespace engine
