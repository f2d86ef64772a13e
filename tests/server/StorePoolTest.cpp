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

// Two server processes on one PostgreSQL database, each grouping its writes: claims of the same new keys made in
// opposite orders, each also counting itself in one shared row. Every key ends with one owner, the count loses no
// claim, and no write fails (their batches may never wait for each other's locks in a circle).
TEST(StorePool, TwoProcessesOnOneDatabaseLoseNoWriteAndClaimEachKeyOnce) {
    REQUIRE_POSTGRES_OR_SKIP();
    test::TempFolder folder;
    const std::string store = test::FreshStore(test::StoreKind::Postgres, folder);
    std::string error;
    std::unique_ptr<levelshare::StorePool> pools[2];
    for (auto& pool : pools) {
        pool = levelshare::StorePool::Open(store, 4, error);
        ASSERT_TRUE(pool) << error;
    }
    constexpr int kKeys = 30;
    constexpr int kThreadsEach = 4;
    const DbPath count = DbPath::Parse("counts/claims").value();
    std::atomic<int> won = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < 2; ++p) {
        for (int t = 0; t < kThreadsEach; ++t) {
            threads.emplace_back([&, p, t] {
                for (int i = 0; i < kKeys; ++i) {
                    const int key = p == 0 ? i : kKeys - 1 - i;
                    const DbPath claim = DbPath::Parse("claims/k" + std::to_string(key)).value();
                    const engine::db::JsonTreeStore::Planner plan = [&](const engine::db::JsonTreeStore::Reader& read) {
                        if (!read(claim).is_null()) throw std::runtime_error("taken");
                        const DbJson made = read(count);
                        return std::vector<engine::db::PathValue>{{claim, DbJson(p * 10 + t)},
                                                                  {count, made.is_null() ? 1 : made.get<int>() + 1}};
                    };
                    try {
                        pools[p]->Write(plan, {});
                        ++won;
                    } catch (const engine::db::DbStoreError& failure) {
                        ++failed;
                        ADD_FAILURE() << failure.what();
                    } catch (const std::runtime_error&) {
                        // taken by another
                    }
                }
            });
        }
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(won, kKeys);
    const auto claims = DbJson::parse(pools[1]->Acquire()->ReadText(DbPath::Parse("claims").value()));
    EXPECT_EQ(claims.size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(pools[0]->Acquire()->ReadText(count), std::to_string(kKeys));
}

INSTANTIATE_TEST_SUITE_P(Stores, PlannedWriteTest, testing::Values(test::StoreKind::Sqlite, test::StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
