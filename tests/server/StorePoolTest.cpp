#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/StorePool.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using engine::db::DbPath;

// Writes from many threads at once are made together on a SQLite store; each gets its own outcome.
TEST(StorePool, WritesMadeTogetherAreEachStoredOrRefusedOnTheirOwn) {
    test::TempFolder folder;
    std::string error;
    auto pool = levelshare::StorePool::Open(test::FreshStore(test::StoreKind::Sqlite, folder), 1, error);
    ASSERT_TRUE(pool) << error;
    const engine::db::JsonTreeStore::RowCheck check = [](const DbPath&, const DbJson* value) {
        return value != nullptr && value->contains("refuse") ? std::optional<std::string>("refused") : std::nullopt;
    };
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                DbJson value = {{"magicNumber", i}};
                if (i % 5 == 0) value["refuse"] = true;
                const auto path = DbPath::Parse("custom-levels/t" + std::to_string(t) + "-" + std::to_string(i));
                try {
                    pool->Write({{*path, value}}, check);
                } catch (const engine::db::DbRefusedError&) {
                    ++refused;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(refused, kThreads * kEach / 5);
    const auto all = DbJson::parse(pool->Acquire()->ReadText(DbPath::Parse("custom-levels").value()));
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach * 4 / 5));
    EXPECT_TRUE(all.contains("t3-4"));
    EXPECT_FALSE(all.contains("t3-5"));
}

// A write planned on what the store holds sees every write made before it, those of its own batch included: of
// many devices claiming one new key at once, exactly one gets it, on SQLite's grouped writes and on PostgreSQL's
// connections alike.
class PlannedWriteTest : public testing::TestWithParam<test::StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == test::StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
    }
};

TEST_P(PlannedWriteTest, SeesTheWritesBeforeItSoOneClaimOfAKeyWins) {
    test::TempFolder folder;
    std::string error;
    auto pool = levelshare::StorePool::Open(test::FreshStore(GetParam(), folder), 4, error);
    ASSERT_TRUE(pool) << error;
    const DbPath owner = DbPath::Parse("owners/k").value();
    constexpr int kThreads = 8;
    std::atomic<int> won = 0;
    std::atomic<int> lost = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const engine::db::JsonTreeStore::Planner claim = [&](const engine::db::JsonTreeStore::Reader& read) {
                if (!read(owner).is_null()) throw std::runtime_error("taken");
                return std::vector<engine::db::PathValue>{{owner, DbJson(t)}};
            };
            try {
                pool->Write(claim, {});
                ++won;
            } catch (const std::runtime_error&) {
                ++lost;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, kThreads - 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PlannedWriteTest, testing::Values(test::StoreKind::Sqlite, test::StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
