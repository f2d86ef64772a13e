#include "app/NotifyingSettingsStore.h"

#include <utility>

namespace app {

NotifyingSettingsStore::NotifyingSettingsStore(engine::SettingsStore& store, std::function<void()> afterWrite)
    : store_(&store), afterWrite_(std::move(afterWrite)) {}

bool NotifyingSettingsStore::SetInt(std::string_view key, int value) {
    return Notify(store_->SetInt(key, value));
}

bool NotifyingSettingsStore::SetString(std::string_view key, std::string_view value) {
    return Notify(store_->SetString(key, value));
}

bool NotifyingSettingsStore::DeleteKey(std::string_view key) {
    return Notify(store_->DeleteKey(key));
}

bool NotifyingSettingsStore::RetryUnsaved() {
    const bool hadUnsaved = store_->HasUnsaved();
    const bool allSaved = store_->RetryUnsaved();
    if (hadUnsaved && allSaved && batchDepth_ == 0 && afterWrite_) afterWrite_();
    return allSaved;
}

void NotifyingSettingsStore::BeginBatch() {
    ++batchDepth_;
    store_->BeginBatch();
}

bool NotifyingSettingsStore::EndBatch() {
    if (batchDepth_ > 0) --batchDepth_;
    const bool saved = store_->EndBatch();
    return batchDepth_ == 0 ? Notify(saved) : saved;
}

bool NotifyingSettingsStore::Notify(bool saved) {
    // A failed write left the file as it was, and inside a group nothing is written until its
    // end: either way there is nothing new to copy.
    if (saved && batchDepth_ == 0 && afterWrite_) afterWrite_();
    return saved;
}

}  // namespace app
