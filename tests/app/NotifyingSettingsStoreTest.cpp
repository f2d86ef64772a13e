#include <gtest/gtest.h>

#include "app/NotifyingSettingsStore.h"
#include "engine/data/MemorySettingsStore.h"

namespace {

/// A store whose file cannot be written: it keeps values for this run and reports every write failed.
class UnwritableStore final : public engine::SettingsStore {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const override { return memory.HasKey(key); }
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override {
        return memory.GetInt(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override {
        memory.SetInt(key, value);
        return false;
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return memory.GetString(key, defaultValue);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        memory.SetString(key, value);
        return false;
    }
    bool DeleteKey(std::string_view key) override {
        memory.DeleteKey(key);
        return false;
    }
    [[nodiscard]] std::vector<std::string> Keys() const override { return memory.Keys(); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return memory.Entries(); }

    engine::MemorySettingsStore memory;
};

TEST(NotifyingSettingsStore, CallsBackAfterEveryWriteAndPassesValuesThrough) {
    engine::MemorySettingsStore inner;
    int writes = 0;
    app::NotifyingSettingsStore store(inner, [&] { ++writes; });
    EXPECT_TRUE(store.SetInt("stars", 3));
    EXPECT_TRUE(store.SetString("name", "Ada"));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(store.GetInt("stars"), 3);
    EXPECT_EQ(inner.GetString("name"), "Ada");
    EXPECT_EQ(store.Entries(), inner.Entries());
    EXPECT_EQ(writes, 2);  // reads copy nothing
    EXPECT_TRUE(store.DeleteKey("stars"));
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(store.HasKey("stars"));
}

TEST(NotifyingSettingsStore, AWriteThatFailedCallsNothingAndStillFails) {
    UnwritableStore inner;
    int writes = 0;
    app::NotifyingSettingsStore store(inner, [&] { ++writes; });
    EXPECT_FALSE(store.SetInt("stars", 3));
    EXPECT_FALSE(store.SetString("name", "Ada"));
    EXPECT_FALSE(store.DeleteKey("name"));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(store.GetInt("stars"), 3);  // still readable this run
}

}  // namespace
