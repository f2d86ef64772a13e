#pragma once

#include "engine/data/SettingsStore.h"

namespace engine {

/// Groups the writes made while it lives so they reach the device in one transaction (all or none).
/// Without a store it does nothing.
class SettingsBatch {
public:
    /// Starts a group on store (which may be null).
    explicit SettingsBatch(SettingsStore* store) : store_(store) {
        if (store_ != nullptr) store_->BeginBatch();
    }
    /// Ends the group if Commit() was not called.
    ~SettingsBatch() { Commit(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    SettingsBatch(SettingsBatch&& other) noexcept : store_(other.store_) { other.store_ = nullptr; }
    SettingsBatch& operator=(SettingsBatch&&) = delete;

    /// Ends the group now; true when its writes (and any earlier unsaved ones) are kept on the device.
    bool Commit() {
        SettingsStore* store = store_;
        store_ = nullptr;
        return store == nullptr || store->EndBatch();
    }

private:
    SettingsStore* store_;
};

}  // namespace engine
