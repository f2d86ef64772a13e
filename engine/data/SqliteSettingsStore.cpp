#include "engine/data/SqliteSettingsStore.h"

#include "engine/log/Log.h"

namespace engine {

using Outcome = SqliteSettingsFile::Outcome;

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, Log log)
    : file_(std::move(path)), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { log::Warn("settings", line); };
    MemorySettingsStore rows;
    const Outcome outcome = file_.Open(rows);
    if (outcome == Outcome::Done) {
        cache_ = std::move(rows);
        return;
    }
    if (outcome == Outcome::Failed) {
        lastError_ = file_.Error() + "; the game runs on without saving until it can be written";
        log_(lastError_);
        return;
    }
    // Damaged: whatever rows could still be read go into the fresh file (the damaged one is kept as it was).
    cache_ = std::move(rows);
    if (Recover(file_.Error())) Flush();
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

bool SqliteSettingsStore::Recover(const std::string& reason) {
    file_.Close();
    const std::string path = file_.Path().string();
    if (!file_.MoveAside()) {
        lastError_ = "settings file " + path + " is damaged (" + reason + "); " + file_.Error();
        log_(lastError_);
        MarkAllUnsaved();
        return false;
    }
    recovered_ = true;
    MemorySettingsStore fresh;
    const Outcome outcome = file_.Open(fresh);
    lastError_ = "settings file " + path + " was damaged (" + reason + "); moved to " +
                 file_.DamagedCopyPath().string() + "; " +
                 (outcome == Outcome::Done ? "started a fresh store" : file_.Error());
    log_(lastError_);
    MarkAllUnsaved();  // the fresh file is empty: everything the store holds must be written into it
    return outcome == Outcome::Done;
}

void SqliteSettingsStore::MarkAllUnsaved() {
    for (std::string& key : cache_.Keys()) unsaved_.insert(std::move(key));
}

bool SqliteSettingsStore::OpenLater() {
    if (keepOffFile_) return false;  // the reason was reported when it was found
    MemorySettingsStore rows;
    const Outcome outcome = file_.Open(rows);
    if (outcome == Outcome::Damaged) {
        if (Recover(file_.Error())) return true;
        Report(lastError_);
        return false;
    }
    if (outcome == Outcome::Failed) {
        Report(file_.Error());
        return false;
    }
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
    lastError_ = "the settings file " + file_.Path().string() + " can be written now";
    log_(lastError_);
    return true;
}

bool SqliteSettingsStore::Flush() {
    if (unsaved_.empty()) {
        ClearSaveError();
        return true;
    }
    if (!file_.IsOpen() && !OpenLater()) return false;
    Outcome outcome = file_.Write(cache_, unsaved_);
    std::string problem = file_.Error();
    if (outcome == Outcome::Damaged) {
        // Reads may still work while every write fails: the same recovery as a damaged file at the start.
        const bool fresh = Recover(problem);
        outcome = fresh ? file_.Write(cache_, unsaved_) : Outcome::Failed;
        problem = fresh ? file_.Error() : lastError_;
    }
    if (outcome == Outcome::Done) {
        unsaved_.clear();
        ClearSaveError();
        return true;
    }
    Report(problem);
    return false;
}

void SqliteSettingsStore::Report(const std::string& problem) {
    if (problem == saveError_) return;  // one line per cause, not one per retry
    saveError_ = problem;
    lastError_ = problem;
    log_("progress not saved: " + problem);
}

void SqliteSettingsStore::ClearSaveError() {
    if (saveError_.empty()) return;
    saveError_.clear();
    log_("every setting is saved again");
}

bool SqliteSettingsStore::Save(std::string_view key) {
    if (!IsUnsaved(key)) unsaved_.emplace(key);
    return batchDepth_ > 0 || Flush();
}

bool SqliteSettingsStore::IsUnsaved(std::string_view key) const {
    return unsaved_.contains(key);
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
    cache_.SetInt(key, value);
    return Save(key);
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    if (cache_.HoldsString(key, value) && !IsUnsaved(key)) return true;
    cache_.SetString(key, value);
    return Save(key);
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
    if (!cache_.HasKey(key) && !IsUnsaved(key)) return true;
    cache_.DeleteKey(key);
    return Save(key);
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    return cache_.Keys();
}

std::vector<SettingEntry> SqliteSettingsStore::Entries() const {
    return cache_.Entries();
}

bool SqliteSettingsStore::HasUnsaved() const {
    return !unsaved_.empty();
}

std::vector<std::string> SqliteSettingsStore::UnsavedKeys() const {
    return {unsaved_.begin(), unsaved_.end()};
}

std::string SqliteSettingsStore::SaveError() const {
    return unsaved_.empty() ? std::string() : saveError_;
}

bool SqliteSettingsStore::RetryUnsaved() {
    // Half a group must never reach the file on its own; the group's end writes it.
    if (batchDepth_ > 0) return unsaved_.empty();
    return Flush();
}

void SqliteSettingsStore::BeginBatch() {
    ++batchDepth_;
}

bool SqliteSettingsStore::EndBatch() {
    if (batchDepth_ == 0) return unsaved_.empty();
    if (--batchDepth_ > 0) return true;
    return Flush();
}

std::string SqliteSettingsStore::LastError() const {
    return lastError_;
}

bool SqliteSettingsStore::Recovered() const {
    return recovered_;
}

const std::filesystem::path& SqliteSettingsStore::DamagedCopyPath() const {
    return file_.DamagedCopyPath();
}

bool SqliteSettingsStore::IsPersistent() const {
    return file_.IsOpen();
}

}  // namespace engine
