// The network client and the level-share server together, over a real loopback socket, with the server's tree
// in SQLite and in PostgreSQL.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "db/RestDatabase.h"
#include "tests/db/AwaitTask.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DataSnapshot;
using engine::db::DbJson;
using engine::db::RestDatabase;
using test::Await;
using test::AwaitResult;
using test::StoreKind;

std::vector<std::string> ChildKeys(const DataSnapshot& snapshot) {
    std::vector<std::string> keys;
    for (const DataSnapshot& child : snapshot.Children()) keys.push_back(child.Key());
    return keys;
}

class RestRoundTripTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
        store_ = test::FreshStore(GetParam(), folder_);
        server_ = std::make_unique<test::RunningServer>(store_);
    }

    test::TempFolder folder_;
    std::string store_;
    std::unique_ptr<test::RunningServer> server_;
};

engine::db::RestOptions Device(int n) {
    engine::db::RestOptions options;
    options.deviceSecret = test::DeviceSecret(n);
    return options;
}

// The sort numbers of a query's children, in the order it gave them.
std::vector<int64_t> SortNumbers(const DataSnapshot& snapshot) {
    std::vector<int64_t> numbers;
    for (const DataSnapshot& child : snapshot.Children()) numbers.push_back(child.Value()["magicNumber"]);
    return numbers;
}

TEST_P(RestRoundTripTest, SharesUpdatesAndDownloadsLevelsAsTheGameDoes) {
    RestDatabase db(server_->Url(), Device(1));
    const auto check = AwaitResult(db.CheckAvailability());
    EXPECT_EQ(check.status, engine::db::DbStatus::Available) << check.detail;

    const auto levels = db.RootReference().Child("custom-levels");
    const auto first = levels.Push();
    AwaitResult(first.SetRawJsonValue(test::LevelJson("Sky", 4, 900)));
    AwaitResult(levels.Child(first.Key()).SetRawJsonValue(test::LevelJson("Sky v2", 5, 800)));
    for (int i = 0; i < 29; ++i)
        AwaitResult(levels.Push().SetRawJsonValue(test::LevelJson(test::Numbered("L", i), 5, 0)));
    // A copy of a downloaded level is shared under a key the server picks.
    const std::string copied = AwaitResult(levels.PushRawJsonValue(test::LevelJson("Copy", 6, 5000)));
    EXPECT_EQ(copied.size(), 20u);

    const DbJson stored = AwaitResult(levels.Child(first.Key()).GetValue()).Value();
    DbJson sent = DbJson::parse(test::LevelJson("Sky v2", 5, 800));
    sent["magicNumber"] = stored["magicNumber"];  // the server's, not the client's
    EXPECT_EQ(stored, sent);

    // A download is the levels of the smallest sort numbers, whatever numbers the clients sent.
    const DataSnapshot all = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(100).GetValue());
    ASSERT_EQ(all.ChildrenCount(), 31u);
    const std::vector<int64_t> numbers = SortNumbers(all);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_GT(std::set<int64_t>(numbers.begin(), numbers.end()).size(), 25u) << "the server drew no numbers";
    const DataSnapshot batch = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(25).GetValue());
    const std::vector<std::string> allKeys = ChildKeys(all);
    EXPECT_EQ(ChildKeys(batch), std::vector<std::string>(allKeys.begin(), allKeys.begin() + 25));

    // Another device scatters the batch: every level gets a new number of the server's.
    RestDatabase other(server_->Url(), Device(2));
    std::map<std::string, DbJson> update;
    for (const DataSnapshot& child : batch.Children()) update["/" + child.Key() + "/magicNumber"] = 0;
    AwaitResult(other.GetReference("custom-levels").UpdateChildren(update));
    std::size_t moved = 0;
    for (const DataSnapshot& child : batch.Children()) {
        const DbJson now = AwaitResult(levels.Child(child.Key()).GetValue()).Value();
        EXPECT_EQ(now["name"], child.Value()["name"]);
        moved += now["magicNumber"] != child.Value()["magicNumber"] ? 1 : 0;
    }
    EXPECT_GT(moved, 20u);
}

TEST_P(RestRoundTripTest, ARefusedWriteFailsWithTheServersReasonAndStoresNothing) {
    RestDatabase db(server_->Url(), Device(1));
    const auto levels = db.GetReference("custom-levels");
    const auto level = levels.Push();
    AwaitResult(level.SetRawJsonValue(test::LevelJson("Kept", 5, 1)));
    const DbJson kept = AwaitResult(level.GetValue()).Value();

    // Valid JSON the client sends, but not a valid level: the server's 400 is the task's failure.
    const auto bad = Await(levels.Push().SetRawJsonValue(R"({"name":"x","listBlocks":[{"id":99,"pos":{"x":0,"y":0}}],)"
                                                         R"("author":"a","magicNumber":1})"));
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_NE(bad.Error().find("HTTP 400"), std::string::npos) << bad.Error();
    EXPECT_NE(bad.Error().find("unknown block kind 99"), std::string::npos) << bad.Error();

    // Another device may not replace the level, and one without a secret may not write at all.
    RestDatabase other(server_->Url(), Device(2));
    const auto stolen = Await(
        other.GetReference("custom-levels").Child(level.Key()).SetRawJsonValue(test::LevelJson("Mine now", 5, 1)));
    ASSERT_TRUE(stolen.IsFaulted());
    EXPECT_NE(stolen.Error().find("HTTP 403"), std::string::npos) << stolen.Error();
    RestDatabase nobody(server_->Url());
    const auto unsigned_ =
        Await(nobody.GetReference("custom-levels").Push().SetRawJsonValue(test::LevelJson("N", 5, 1)));
    ASSERT_TRUE(unsigned_.IsFaulted());
    EXPECT_NE(unsigned_.Error().find("HTTP 401"), std::string::npos) << unsigned_.Error();
    EXPECT_EQ(unsigned_.Error().find(test::DeviceSecret(1)), std::string::npos);

    // An update naming a level that is gone passes over it instead of making a node of one number.
    AwaitResult(levels.UpdateChildren({{level.Key() + "/magicNumber", 77}, {"gone/magicNumber", 78}}));
    EXPECT_TRUE(AwaitResult(levels.Child("gone").GetValue()).Value().is_null());
    const DbJson after = AwaitResult(level.GetValue()).Value();
    EXPECT_EQ(after["name"], kept["name"]);
    EXPECT_EQ(AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(10).GetValue()).ChildrenCount(), 1u);
}

TEST_P(RestRoundTripTest, SeveralServersOnOneStoreServeOneTree) {
    test::RunningServer second(store_);
    RestDatabase a(server_->Url(), Device(1));
    RestDatabase b(second.Url(), Device(2));
    // Writers on both servers at once; each server answers for the same tree and no write is lost.
    constexpr int kPerWriter = 15;
    std::vector<std::thread> writers;
    for (RestDatabase* db : {&a, &b, &a, &b}) {
        writers.emplace_back([db] {
            const auto levels = db->GetReference("custom-levels");
            for (int i = 0; i < kPerWriter; ++i) {
                const auto task = Await(levels.Push().SetRawJsonValue(test::LevelJson("W", 5, i)));
                EXPECT_TRUE(task.IsSucceeded()) << task.Error();
            }
        });
    }
    for (auto& writer : writers) writer.join();
    const auto list = [](RestDatabase& db) {
        return AwaitResult(db.GetReference("custom-levels").OrderByChild("magicNumber").LimitToFirst(100).GetValue());
    };
    const DataSnapshot fromA = list(a);
    const DataSnapshot fromB = list(b);
    EXPECT_EQ(fromA.ChildrenCount(), 4u * kPerWriter);
    EXPECT_EQ(fromA.Value(), fromB.Value());

    // Concurrent multi-path updates of the same levels through both servers: each one is applied whole.
    const DataSnapshot batch =
        AwaitResult(a.GetReference("custom-levels").OrderByChild("magicNumber").LimitToFirst(10).GetValue());
    std::vector<std::thread> updaters;
    for (int round = 0; round < 4; ++round) {
        updaters.emplace_back([&, round] {
            std::map<std::string, DbJson> update;
            for (const DataSnapshot& child : batch.Children()) update[child.Key() + "/magicNumber"] = 1000 + round;
            const auto task = Await((round % 2 == 0 ? a : b).GetReference("custom-levels").UpdateChildren(update));
            EXPECT_TRUE(task.IsSucceeded()) << task.Error();
        });
    }
    for (auto& updater : updaters) updater.join();
    const DataSnapshot after = list(b);
    EXPECT_EQ(after.ChildrenCount(), 4u * kPerWriter);
    for (const DataSnapshot& child : after.Children()) EXPECT_EQ(child.Value().size(), 4u) << child.Key();
}

INSTANTIATE_TEST_SUITE_P(Stores, RestRoundTripTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
