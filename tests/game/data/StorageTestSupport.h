#pragma once

#include <gtest/gtest.h>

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

/// An in-memory settings store that counts the writes to each key (a write of an unchanged value counts too).
class CountingSettingsStore final : public engine::SettingsStore {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return inner.GetInt(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override {
        ++writes[std::string(key)];
        return inner.SetInt(key, value);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return inner.GetString(key, defaultValue);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        return inner.SetString(key, value);
    }
    bool DeleteKey(std::string_view key) override { return inner.DeleteKey(key); }
    [[nodiscard]] std::vector<std::string> Keys() const override { return inner.Keys(); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return inner.Entries(); }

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

    engine::MemorySettingsStore inner;
    std::map<std::string, int> writes;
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
