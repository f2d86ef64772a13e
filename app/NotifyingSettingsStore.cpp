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

bool NotifyingSettingsStore::Notify(bool saved) {
    // A failed write left the file as it was: there is nothing new to copy.
    if (saved && afterWrite_) afterWrite_();
    return saved;
}

}  // namespace app
