#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/tools/levelshare/TestServers.h"
#include "tools/levelshare-server/StorePool.h"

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

}  // namespace
