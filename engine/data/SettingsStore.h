#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a settings key currently holds.
enum class SettingKind { Int, String };

/// One stored setting, as listed by SettingsStore::Entries().
struct SettingEntry {
    std::string key;
    SettingKind kind = SettingKind::Int;
    int intValue = 0;         ///< Meaningful when kind is Int.
    std::string stringValue;  ///< Meaningful when kind is String.

    bool operator==(const SettingEntry&) const = default;
};

/// Integer and string values under string keys; a key holds one kind at a time.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// Whether the key holds a value of either kind.
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    /// The int under key, or defaultValue when absent or holding a string.
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    /// Stores an int (replacing any string); false if it could not be saved, though it stays readable this run.
    virtual bool SetInt(std::string_view key, int value) = 0;
    /// The string under key, or defaultValue when absent or holding an int.
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    /// Stores a string (replacing any int); false if it could not be saved, though it stays readable this run.
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    /// Removes the key; false only if the removal could not be saved.
    virtual bool DeleteKey(std::string_view key) = 0;
    /// All keys in ascending order.
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
    /// Every key with its kind and value, in ascending key order.
    [[nodiscard]] virtual std::vector<SettingEntry> Entries() const = 0;

    /// Whether some value (or removal) is not yet kept on the device because a write failed.
    [[nodiscard]] virtual bool HasUnsaved() const { return false; }
    /// The keys whose current value (or removal) is not yet kept on the device, in ascending order.
    [[nodiscard]] virtual std::vector<std::string> UnsavedKeys() const { return {}; }
    /// Why the unsaved keys could not be written; empty while everything is kept.
    [[nodiscard]] virtual std::string SaveError() const { return {}; }
    /// Tries to write every unsaved key now; true when nothing is left unsaved.
    virtual bool RetryUnsaved() { return true; }
    /// Returns once every write asked for so far has reached the device or failed; true when nothing is left
    /// unsaved. A store that writes in its setters has nothing to wait for.
    virtual bool WaitForWrites() { return !HasUnsaved(); }

    /// Starts a group of writes that reach the device together or not at all (groups nest; the outermost
    /// end writes). Inside a group a setter keeps the value and returns true; EndBatch() tells the outcome.
    virtual void BeginBatch() {}
    /// Ends a group started by BeginBatch(); at the outermost end, true when every value is kept on the device.
    virtual bool EndBatch() { return true; }
};

}  // namespace engine
