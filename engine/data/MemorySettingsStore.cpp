/*
 * Holds settings in an ordered map from key to a value tagged as int or string. Reads of a single
 * key go through one lookup that gives null when the key is absent, and typed reads also check the
 * tag, so an entry of the other kind is treated like a missing one. Writes replace the whole
 * value, tag included, so a key holds one kind at a time.
 */
#include "engine/data/MemorySettingsStore.h"

namespace engine {

// The pointer aims into the map and stays valid until that key is erased or the map is cleared; a
// later set changes the value behind it.
const MemorySettingsStore::Value* MemorySettingsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    return value != nullptr && value->kind == SettingKind::Int ? value->intValue : defaultValue;
}

bool MemorySettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Looking up by view first means a std::string key is built only for a new entry.
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    // Assigning a fresh Value drops any text left from an earlier SetString.
    it->second = Value{SettingKind::Int, value, {}};
    return true;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    return value != nullptr && value->kind == SettingKind::String ? value->stringValue : std::string(defaultValue);
}

bool MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    it->second = Value{SettingKind::String, 0, std::string(value)};
    return true;
}

bool MemorySettingsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

std::vector<std::string> MemorySettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::vector<SettingEntry> MemorySettingsStore::Entries() const {
    std::vector<SettingEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value.kind, value.intValue, value.stringValue});
    return entries;
}

std::optional<SettingKind> MemorySettingsStore::KindOf(std::string_view key) const {
    const Value* value = Find(key);
    return value != nullptr ? std::optional<SettingKind>(value->kind) : std::nullopt;
}

bool MemorySettingsStore::HoldsInt(std::string_view key, int value) const {
    const Value* found = Find(key);
    // The kind test matters because a string entry stores 0 as its int: without it, asking for 0
    // would match.
    return found != nullptr && found->kind == SettingKind::Int && found->intValue == value;
}

bool MemorySettingsStore::HoldsString(std::string_view key, std::string_view value) const {
    const Value* found = Find(key);
    return found != nullptr && found->kind == SettingKind::String && found->stringValue == value;
}

void MemorySettingsStore::Clear() {
    values_.clear();
}

}  // namespace engine
