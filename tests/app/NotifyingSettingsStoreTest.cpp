/*
 * Tests a settings store that wraps another one and runs a callback once something has really been
 * written. The tests count callbacks over an in-memory store and two small fakes: one reports
 * every write as failed, the other can be switched from failing to working. Values pass to the
 * inner store and reads come back from it. The callback is expected after a successful write,
 * delete or retry, and once for a whole nest of batches.
 */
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
        // The value goes into memory even though the write is reported as failed, so a later read
        // still finds it.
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
    // The wrapper works on inner and the callback on writes, so both are declared first and
    // outlive it.
    app::NotifyingSettingsStore store(inner, [&] { ++writes; });
    EXPECT_TRUE(store.SetInt("stars", 3));
    EXPECT_TRUE(store.SetString("name", "Ada"));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(store.GetInt("stars"), 3);
    EXPECT_EQ(inner.GetString("name"), "Ada");
    EXPECT_EQ(store.Entries(), inner.Entries());
    EXPECT_EQ(writes, 2);  // reads copy nothing
    // A delete is a write too, and takes the count from 2 to 3.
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

/// A store that keeps failed writes pending until it is made writable and retried, and counts its groups.
class FlakyStore final : public engine::SettingsStore {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const override { return memory.HasKey(key); }
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override {
        return memory.GetInt(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override {
        memory.SetInt(key, value);
        return Write(key);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return memory.GetString(key, defaultValue);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        memory.SetString(key, value);
        return Write(key);
    }
    bool DeleteKey(std::string_view key) override {
        memory.DeleteKey(key);
        return Write(key);
    }
    [[nodiscard]] std::vector<std::string> Keys() const override { return memory.Keys(); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return memory.Entries(); }
    [[nodiscard]] bool HasUnsaved() const override { return !unsaved.empty(); }
    [[nodiscard]] std::vector<std::string> UnsavedKeys() const override { return unsaved; }
    [[nodiscard]] std::string SaveError() const override { return unsaved.empty() ? "" : "disk full"; }
    // Succeeds when nothing is left pending, even if the store is not writable. Only the key names
    // are cleared, as the values have been in memory since the failed write.
    bool RetryUnsaved() override {
        if (writable) unsaved.clear();
        return unsaved.empty();
    }
    // Only counted here: this store keeps no depth, so in the test below the nesting is the
    // wrapper's work.
    void BeginBatch() override { ++batches; }
    bool EndBatch() override { return writable; }

    bool writable = false;
    int batches = 0;
    std::vector<std::string> unsaved;
    engine::MemorySettingsStore memory;

private:
    bool Write(std::string_view key) {
        // The key is copied into a string, because the view may not outlive the call. A key that
        // fails twice is listed twice.
        if (!writable) unsaved.emplace_back(key);
        return writable;
    }
};

TEST(NotifyingSettingsStore, PassesFailedWritesRetriesAndGroupsThrough) {
    FlakyStore inner;
    int copies = 0;
    app::NotifyingSettingsStore store(inner, [&] { ++copies; });
    EXPECT_FALSE(store.SetInt("stars", 3));
    EXPECT_TRUE(store.HasUnsaved());
    EXPECT_EQ(store.UnsavedKeys(), std::vector<std::string>{"stars"});
    EXPECT_EQ(store.SaveError(), "disk full");
    EXPECT_FALSE(store.RetryUnsaved());
    EXPECT_EQ(copies, 0);

    // Set on the inner store itself, so the wrapper learns of it only through its next call, the
    // retry.
    inner.writable = true;
    EXPECT_TRUE(store.RetryUnsaved());  // the retry wrote what was pending: copy it
    EXPECT_FALSE(store.HasUnsaved());
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(store.RetryUnsaved());  // nothing was pending: nothing new to copy
    EXPECT_EQ(copies, 1);

    // Two begins, two writes and two ends give one callback: the count stays at 1 through the
    // first end and becomes 2 at the second.
    store.BeginBatch();
    store.BeginBatch();
    EXPECT_TRUE(store.SetInt("stars", 2));
    EXPECT_TRUE(store.SetInt("level", 2));
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(copies, 1);  // the group reaches the device only at its outermost end
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(copies, 2);
    // Both begins reached the inner store, not just the outer one.
    EXPECT_EQ(inner.batches, 2);
}

}  // namespace
