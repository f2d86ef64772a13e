#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "db/EmbeddedDatabase.h"
#include "tests/db/AwaitTask.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DataSnapshot;
using engine::db::DbJson;
using engine::db::DbStatus;
using engine::db::EmbeddedDatabase;
using test::Await;
using test::AwaitResult;

std::vector<std::string> ChildKeys(const DataSnapshot& snapshot) {
    std::vector<std::string> keys;
    for (const DataSnapshot& child : snapshot.Children()) keys.push_back(child.Key());
    return keys;
}

class EmbeddedDatabaseTest : public testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / "data" / "online.sqlite"; }
    std::unique_ptr<EmbeddedDatabase> Open() { return std::make_unique<EmbeddedDatabase>(File(), "magicNumber"); }

    test::TempFolder folder_;
};

TEST_F(EmbeddedDatabaseTest, SharesUpdatesAndDownloadsLevelsAsTheGameDoes) {
    auto db = Open();
    const auto check = AwaitResult(db->CheckAvailability());
    EXPECT_EQ(check.status, DbStatus::Available) << check.detail;
    EXPECT_EQ(engine::db::DbStatusName(check.status), "Available");
    EXPECT_TRUE(std::filesystem::exists(File()));

    const auto levels = db->RootReference().Child("custom-levels");
    // First upload: a new child with a generated key; the re-upload writes the same key.
    const auto first = levels.Push();
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.Key().size(), 20u);
    AwaitResult(first.SetRawJsonValue(test::LevelJson("Sky", 4, 900)));
    AwaitResult(levels.Child(first.Key()).SetRawJsonValue(test::LevelJson("Sky v2", 5, 800)));
    std::vector<std::string> keys = {first.Key()};
    for (int i = 0; i < 29; ++i) {
        const auto ref = levels.Push();
        AwaitResult(ref.SetRawJsonValue(test::LevelJson(test::Numbered("L", i), 5, 100 + i)));
        keys.push_back(ref.Key());
    }
    const DataSnapshot level = AwaitResult(levels.Child(first.Key()).GetValue());
    EXPECT_EQ(level.Key(), first.Key());
    EXPECT_EQ(level.GetRawJsonValue(), test::LevelJson("Sky v2", 5, 800));

    // A download: the 25 smallest magic numbers, in order.
    const DataSnapshot batch = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(25).GetValue());
    ASSERT_EQ(batch.ChildrenCount(), 25u);
    EXPECT_EQ(ChildKeys(batch), std::vector<std::string>(keys.begin() + 1, keys.begin() + 26));
    EXPECT_EQ(batch.Children()[0].GetRawJsonValue(), test::LevelJson("L0", 5, 100));

    // The magic-number update of the batch, with the paths the game builds, moves it to the end of the order.
    std::map<std::string, DbJson> update;
    for (std::size_t i = 0; i < 25; ++i) update["/" + batch.Children()[i].Key() + "/magicNumber"] = 5000 + i;
    AwaitResult(levels.UpdateChildren(update));
    const DataSnapshot next = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(5).GetValue());
    EXPECT_EQ(ChildKeys(next), (std::vector<std::string>{keys[26], keys[27], keys[28], keys[29], keys[0]}));

    // Everything is in the file: another client of it sees the same tree.
    db.reset();
    db = Open();
    const DataSnapshot reread = AwaitResult(db->GetReference("custom-levels").GetValue());
    EXPECT_EQ(reread.ChildrenCount(), 30u);
    EXPECT_EQ(reread.Value()[keys[1]]["magicNumber"], 5000);
}

TEST_F(EmbeddedDatabaseTest, HandlersRunOnTheWorkerAndThePollingThreadReadsTheOutcome) {
    auto db = Open();
    const auto main = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::thread::id handlerThread;
    auto task = db->GetReference("a").SetValue(DbJson{{"b", 1}});
    task.ContinueWith([&](const engine::db::DbTask<engine::db::DbUnit>& completed) {
        handlerThread = std::this_thread::get_id();
        EXPECT_TRUE(completed.IsSucceeded());
        done.store(true, std::memory_order_release);
    });
    // A routine would co_await TaskDone(task): its predicate turns true once the task completed.
    const auto wait = engine::db::TaskDone(task);
    Await(task);
    EXPECT_TRUE(wait.predicate());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(done.load(std::memory_order_acquire));
    EXPECT_NE(handlerThread, main);

    // A handler given to a completed task runs at once, here.
    std::thread::id lateThread;
    task.ContinueWith([&](const auto&) { lateThread = std::this_thread::get_id(); });
    EXPECT_EQ(lateThread, main);
}

TEST_F(EmbeddedDatabaseTest, CallsWithInvalidPathsOrValuesFailAtOnceAndWriteNothing) {
    auto db = Open();
    const auto root = db->RootReference();
    const auto escaped = root.Child("custom-levels/../secrets");
    EXPECT_FALSE(escaped.IsValid());
    EXPECT_TRUE(escaped.SetRawJsonValue("1").IsFaulted());
    EXPECT_TRUE(escaped.GetValue().IsFaulted());
    EXPECT_FALSE(root.Child("a?b").IsValid());

    const auto levels = root.Child("custom-levels");
    const std::string refusedJson[] = {"{", R"({"x":NaN})", R"({"bad.key":1})", R"({"a":1e999})",
                                       std::string(100000, '[') + std::string(100000, ']')};
    for (const std::string& json : refusedJson) {
        const auto task = levels.Child("k").SetRawJsonValue(json);
        ASSERT_TRUE(task.IsCompleted()) << json.substr(0, 30);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_FALSE(task.Error().empty());
    }
    EXPECT_TRUE(levels.UpdateChildren({{"k/magicNumber", 1}, {"k", 2}}).IsFaulted());
    EXPECT_TRUE(levels.UpdateChildren({{"../k", 1}}).IsFaulted());
    EXPECT_TRUE(levels.UpdateChildren({{"", 1}}).IsFaulted());
    EXPECT_TRUE(levels.OrderByChild("magicNumber").LimitToFirst(0).GetValue().IsFaulted());
    EXPECT_TRUE(levels.OrderByChild("../x").GetValue().IsFaulted());
    EXPECT_TRUE(levels.PushRawJsonValue("null").IsFaulted());

    EXPECT_FALSE(AwaitResult(root.GetValue()).Exists());
}

TEST_F(EmbeddedDatabaseTest, ClosingCancelsQueuedWorkAndDetachesReferences) {
    auto db = Open();
    const auto ref = db->GetReference("custom-levels");
    std::vector<engine::db::DbTask<engine::db::DbUnit>> tasks;
    for (int i = 0; i < 300; ++i) tasks.push_back(ref.Child(test::Numbered("k", i)).SetValue(DbJson{{"n", i}}));
    db.reset();
    for (const auto& task : tasks) {
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.IsSucceeded() || task.IsCanceled()) << task.Error();
    }
    const auto late = ref.Child("late").SetValue(1);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(late.IsFaulted());
    EXPECT_NE(late.Error().find("closed"), std::string::npos);
    EXPECT_FALSE(ref.Push().Key().empty());  // keys are made locally, even now
}

TEST_F(EmbeddedDatabaseTest, AFileThatIsNotADatabaseIsUnavailableAndLeftAsItWas) {
    std::filesystem::create_directories(File().parent_path());
    const std::string garbage(4096, 'x');
    std::ofstream(File(), std::ios::binary) << garbage;
    auto db = Open();
    const auto check = AwaitResult(db->CheckAvailability());
    EXPECT_EQ(check.status, DbStatus::UnavailableMissing);
    EXPECT_FALSE(check.detail.empty());
    const auto write = Await(db->GetReference("a").SetValue(1));
    EXPECT_TRUE(write.IsFaulted());
    db.reset();
    std::ifstream in(File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(EmbeddedDatabaseTest, PushWithAValueAddsAChildUnderANewKey) {
    auto db = Open();
    const auto levels = db->GetReference("custom-levels");
    const std::string key = AwaitResult(levels.PushRawJsonValue(test::LevelJson("P", 5, 7)));
    EXPECT_EQ(key.size(), 20u);
    EXPECT_EQ(AwaitResult(levels.Child(key).GetValue()).GetRawJsonValue(), test::LevelJson("P", 5, 7));
}

}  // namespace
