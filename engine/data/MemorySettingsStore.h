#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/SettingsStore.h"

namespace engine {

/// A settings store that lives only in memory: for tests, and as the cache of persistent stores.
class MemorySettingsStore final : public SettingsStore {
public:
    /// Whether the key exists.
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    /// The int under key, or defaultValue.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    /// Stores an int; always succeeds.
    bool SetInt(std::string_view key, int value) override;
    /// The string under key, or defaultValue.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    /// Stores a string; always succeeds.
    bool SetString(std::string_view key, std::string_view value) override;
    /// Removes the key; always succeeds.
    bool DeleteKey(std::string_view key) override;
    /// All keys in ascending order.
    [[nodiscard]] std::vector<std::string> Keys() const override;
    /// Every entry in ascending key order.
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;

    /// What the key holds, or nothing when it is absent.
    [[nodiscard]] std::optional<SettingKind> KindOf(std::string_view key) const;
    /// Whether the key holds exactly this int.
    [[nodiscard]] bool HoldsInt(std::string_view key, int value) const;
    /// Whether the key holds exactly this string.
    [[nodiscard]] bool HoldsString(std::string_view key, std::string_view value) const;
    /// Removes every key.
    void Clear();

private:
    struct Value {
        SettingKind kind = SettingKind::Int;
        int intValue = 0;
        std::string stringValue;
    };

    [[nodiscard]] const Value* Find(std::string_view key) const;

    // std::less<> lets lookups take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
