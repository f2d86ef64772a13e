// The network client and the level-share server together, over a real loopback socket, with the server's tree
// in SQLite and in PostgreSQL.

#include <gtest/gtest.h>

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

TEST_P(RestRoundTripTest, SharesUpdatesAndDownloadsLevelsAsTheGameDoes) {
    RestDatabase db(server_->Url());
    const auto check = AwaitResult(db.CheckAvailability());
    EXPECT_EQ(check.status, engine::db::DbStatus::Available) << check.detail;

    const auto levels = db.RootReference().Child("custom-levels");
    const auto first = levels.Push();
    AwaitResult(first.SetRawJsonValue(test::LevelJson("Sky", 4, 900)));
    AwaitResult(levels.Child(first.Key()).SetRawJsonValue(test::LevelJson("Sky v2", 5, 800)));
    std::vector<std::string> keys = {first.Key()};
    for (int i = 0; i < 29; ++i) {
        const auto ref = levels.Push();
        AwaitResult(ref.SetRawJsonValue(test::LevelJson(test::Numbered("L", i), 5, 100 + i)));
        keys.push_back(ref.Key());
    }
    // A copy of a downloaded level is shared under a key the server picks.
    const std::string copied = AwaitResult(levels.PushRawJsonValue(test::LevelJson("Copy", 6, 5000)));
    EXPECT_EQ(copied.size(), 20u);

    const DataSnapshot stored = AwaitResult(levels.Child(first.Key()).GetValue());
    EXPECT_EQ(stored.GetRawJsonValue(), test::LevelJson("Sky v2", 5, 800));

    const DataSnapshot batch = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(25).GetValue());
    EXPECT_EQ(ChildKeys(batch), std::vector<std::string>(keys.begin() + 1, keys.begin() + 26));
    EXPECT_EQ(batch.Children()[3].GetRawJsonValue(), test::LevelJson("L3", 5, 103));

    std::map<std::string, DbJson> update;
    for (std::size_t i = 0; i < 25; ++i) update["/" + batch.Children()[i].Key() + "/magicNumber"] = 6000 + i;
    AwaitResult(levels.UpdateChildren(update));
    const DataSnapshot next = AwaitResult(levels.OrderByChild("magicNumber").LimitToFirst(6).GetValue());
    EXPECT_EQ(ChildKeys(next), (std::vector<std::string>{keys[26], keys[27], keys[28], keys[29], keys[0], copied}));
    EXPECT_EQ(AwaitResult(levels.Child(keys[1]).Child("magicNumber").GetValue()).Value(), 6000);
}

TEST_P(RestRoundTripTest, ARefusedWriteFailsWithTheServersReasonAndStoresNothing) {
    RestDatabase db(server_->Url());
    const auto levels = db.GetReference("custom-levels");
    const auto level = levels.Push();
    AwaitResult(level.SetRawJsonValue(test::LevelJson("Kept", 5, 1)));

    // Valid JSON the client sends, but not a valid level: the server's 400 is the task's failure.
    const auto bad = Await(levels.Push().SetRawJsonValue(R"({"name":"x","listBlocks":[{"id":99,"pos":{"x":0,"y":0}}],)"
                                                         R"("author":"a","magicNumber":1})"));
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_NE(bad.Error().find("HTTP 400"), std::string::npos) << bad.Error();
    EXPECT_NE(bad.Error().find("unknown block kind 99"), std::string::npos) << bad.Error();

    // An update whose second path would make a node of nothing but a magic number is refused whole.
    const auto orphan = Await(levels.UpdateChildren({{level.Key() + "/magicNumber", 77}, {"gone/magicNumber", 78}}));
    ASSERT_TRUE(orphan.IsFaulted());
    EXPECT_NE(orphan.Error().find("custom-levels/gone"), std::string::npos) << orphan.Error();
    EXPECT_EQ(AwaitResult(levels.GetValue()).Value(),
              DbJson({{level.Key(), DbJson::parse(test::LevelJson("Kept", 5, 1))}}));
}

TEST_P(RestRoundTripTest, SeveralServersOnOneStoreServeOneTree) {
    test::RunningServer second(store_);
    RestDatabase a(server_->Url());
    RestDatabase b(second.Url());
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
    const DataSnapshot fromA = AwaitResult(a.GetReference("custom-levels").GetValue());
    const DataSnapshot fromB = AwaitResult(b.GetReference("custom-levels").GetValue());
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
    const DbJson after = AwaitResult(b.GetReference("custom-levels").GetValue()).Value();
    const DbJson winner = after[batch.Children()[0].Key()]["magicNumber"];
    for (const DataSnapshot& child : batch.Children()) EXPECT_EQ(after[child.Key()]["magicNumber"], winner);
}

INSTANTIATE_TEST_SUITE_P(Stores, RestRoundTripTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
