#pragma once

#include <functional>

#include "engine/data/SettingsStore.h"

namespace app {

/// Passes every call on to another store and, after each write that reached it, calls afterWrite;
/// the browser build copies the settings file to lasting storage there.
class NotifyingSettingsStore final : public engine::SettingsStore {
public:
    /// Wraps store, which must outlive this; an empty afterWrite does nothing.
    NotifyingSettingsStore(engine::SettingsStore& store, std::function<void()> afterWrite);

    [[nodiscard]] bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return store_->GetInt(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return store_->GetString(key, defaultValue);
    }
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    [[nodiscard]] std::vector<std::string> Keys() const override { return store_->Keys(); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return store_->Entries(); }

private:
    bool Notify(bool saved);

    engine::SettingsStore* store_;
    std::function<void()> afterWrite_;
};

}  // namespace app
