#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/GameSetup.h"
#include "game/data/Clock.h"
#include "game/data/MyStorage.h"

namespace storagetest {

/// An in-memory settings store that counts the writes to each key (a write of an unchanged value counts too) and
/// records each value as it would reach the device: at once, or when the outermost batch ends.
class CountingSettingsStore final : public engine::SettingsStore {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return inner.GetInt(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override {
        ++writes[std::string(key)];
        inner.SetInt(key, value);
        Commit(key);
        return true;
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return inner.GetString(key, defaultValue);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        inner.SetString(key, value);
        Commit(key);
        return true;
    }
    bool DeleteKey(std::string_view key) override { return inner.DeleteKey(key); }
    [[nodiscard]] std::vector<std::string> Keys() const override { return inner.Keys(); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return inner.Entries(); }
    void BeginBatch() override { ++batchDepth_; }
    bool EndBatch() override {
        if (batchDepth_ > 0 && --batchDepth_ == 0) {
            for (const std::string& key : batched_) committed.emplace_back(key, inner.GetString(key));
            batched_.clear();
        }
        return true;
    }

    /// How often the key was written.
    [[nodiscard]] int WritesTo(const std::string& key) const {
        const auto it = writes.find(key);
        return it == writes.end() ? 0 : it->second;
    }
    /// Writes to any key.
    [[nodiscard]] int TotalWrites() const {
        int total = 0;
        for (const auto& [key, count] : writes) total += count;
        return total;
    }

    /// The string values key reached the device with, in order.
    [[nodiscard]] std::vector<std::string> CommittedValuesOf(const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& [k, v] : committed) {
            if (k == key) values.push_back(v);
        }
        return values;
    }

    engine::MemorySettingsStore inner;
    std::map<std::string, int> writes;
    std::vector<std::pair<std::string, std::string>> committed;  ///< (key, string value) per device write

private:
    void Commit(std::string_view key) {
        if (batchDepth_ == 0) {
            committed.emplace_back(std::string(key), inner.GetString(key));
        } else if (std::find(batched_.begin(), batched_.end(), key) == batched_.end()) {
            batched_.emplace_back(key);
        }
    }

    int batchDepth_ = 0;
    std::vector<std::string> batched_;
};

/// A headless engine on a counting store; Start() creates the store component as the game does. The game's
/// static state (the clock hook among it) is put back before and after.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetStaticState();
        engine.SetSettings(&settings);
    }
    void TearDown() override { game::ResetStaticState(); }

    /// Creates the store object (its Awake loads the data) and returns it.
    game::MyStorage& Start() {
        storage = &engine.CreateObject("Storage").AddComponent<game::MyStorage>();
        return *storage;
    }
    /// Destroys the store object at once, as a finished run would.
    void Stop() {
        engine.Destroy(storage->gameObject());
        engine.Tick();
        storage = nullptr;
    }
    /// Fixes the clock at `time`.
    static void SetNow(game::Clock::TimePoint time) {
        game::Clock::now = [time] { return time; };
    }
    [[nodiscard]] std::string Text(const std::string& key) const { return settings.inner.GetString(key); }

    CountingSettingsStore settings;  // before the engine, which refers to it
    engine::Engine engine;
    game::MyStorage* storage = nullptr;
};

}  // namespace storagetest
