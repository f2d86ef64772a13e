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

    // What the wrapped store knows of failed writes and groups of writes is passed through, so the
    // game's notice, its retries and its transactions work the same with or without the callback.
    [[nodiscard]] bool HasUnsaved() const override { return store_->HasUnsaved(); }
    [[nodiscard]] std::vector<std::string> UnsavedKeys() const override { return store_->UnsavedKeys(); }
    [[nodiscard]] std::string SaveError() const override { return store_->SaveError(); }
    /// Retries the wrapped store; calls back when the retry wrote what was left.
    bool RetryUnsaved() override;
    bool WaitForWrites() override { return store_->WaitForWrites(); }
    void BeginBatch() override;
    /// Ends the group; the outermost end calls back once when the group reached the device.
    bool EndBatch() override;

private:
    bool Notify(bool saved);

    engine::SettingsStore* store_;
    std::function<void()> afterWrite_;
    int batchDepth_ = 0;  // inside a group the setters write nothing yet, so there is nothing to copy
};

}  // namespace app
